/*
 * Builds the model-fitting page, which reads x and y from files and draws the data with a fitted
 * model. The constructor finds the folder, loads both files and draws the points; ComboBox1Change
 * then fits the chosen model, draws its values as a line and puts the equation into the subtitle.
 * FormShow selects the exponential model each time the page appears and fits it once. The X and Y
 * buttons edit the loaded vectors in place, and the next fit uses the edited values. Explanation
 * assembles the page text around two code listings kept as string arrays.
 */
#include "demo/Fit_Model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

#include "components/Colors.h"
#include "components/ModalDialogs.h"
#include "components/OrbanumEdit.h"
#include "components/OrbanumTee.h"
#include "demo/Application.h"
#include "demo/DemoDataFiles.h"
#include "demo/FitDemoData.h"
#include "demo/RandomFitRules.h"
#include "numeric/Orbanum.h"

namespace orb {

QStringList& ModelsDataFolders() {
  // The list is built once, on the first call, and returned by reference so that callers can
  // replace it; the second entry is relative to the program's folder.
  static QStringList folders = [] {
    const QString program = QCoreApplication::applicationDirPath();
    return QStringList{program, QDir(program).filePath("../demo-data")};
  }();
  return folders;
}

namespace {

// The current folder, as the other pages, when it holds the files; else the
// first of ModelsDataFolders that holds both, so that the page finds its data
// wherever the program is started from.
QDir FitDataFolder() {
  const auto holdsBoth = [](const QDir& d) {
    return QFileInfo(d.filePath(kFitXFile)).isFile() && QFileInfo(d.filePath(kFitYFile)).isFile();
  };
  // The current folder wins when it holds both files, even if a folder in the list would also hold
  // them.
  if (holdsBoth(QDir::current())) return QDir::current();
  for (const QString& folder : ModelsDataFolders())
    if (holdsBoth(QDir(folder))) return QDir(folder);
  // When no folder holds both files this still returns the current one; the loads there then find
  // nothing and the page stays empty.
  return QDir::current();
}

}  // namespace

namespace {

// The power model's two routines as the explanation lists them.
const char* const kEvaluateListing[] = {
    "double PowerEval(std::span<const double> B, double X) {",
    "  // y = B[0] * X ^ B[1]",
    "  return B[0] * Power(X, B[1]);",
    "}",
};

// Shown text only; these lines are displayed in the explanation and are not compiled.
const char* const kFitListing[] = {
    "void PowerFit(TVec& B, const TVec& X, const TVec& Y,",
    "              const TVec* Weights) {",
    "  if (X.Length() != Y.Length())",
    "    throw Exception(\"X.Lenght <> Y.Length\");",
    "  const int n = X.Length();",
    "  TVec u, v, w;",
    "  u.Size(n, false);",
    "  v.Size(n, false);",
    "  w.Size(n, false);",
    "  // Only the pairs with x > 0 and y > 0 have",
    "  // logarithms: ln y = ln B[0] + B[1] * ln x.",
    "  int kept = 0;",
    "  for (int i = 0; i < n; ++i) {",
    "    const double x = X[i];",
    "    const double y = Y[i];",
    "    if (!(x > 0) || !(y > 0)) continue;",
    "    u[kept] = std::log(x);",
    "    v[kept] = std::log(y);",
    "    // The weight y^2 makes the fit of the",
    "    // logarithms approximate the least",
    "    // squares of y itself.",
    "    w[kept] = y * y;",
    "    if (Weights != nullptr)",
    "      w[kept] *= (*Weights)[i];",
    "    ++kept;",
    "  }",
    "  // No pair: B is left as it is.",
    "  if (kept == 0) return;",
    "  u.SetLength(kept);",
    "  v.SetLength(kept);",
    "  w.SetLength(kept);",
    "  // The weighted straight line through (u, v):",
    "  // ln B[0] + B[1] * u.",
    "  LinRegress(u, v, B, &w);",
    "  // Back from ln B[0] to B[0].",
    "  B[0] = std::exp(B[0]);",
    "}",
};

// Joins the model list, the two listings and the closing hints into one explanation, a blank line
// between sections.
QStringList Explanation() {
  QStringList lines{
      "Statistics includes several basic fitting models. The following \"linear\" models are "
      "supported:",
      "(+) Simple exponential model : y=a*Exp[b*x]",
      "(+) Simple linear mode : y=k*x+n",
      "(+) Simple power model: y=a*x^b",
      "(+) Simple polynomial model : y=a[n]*x^n + a[n-1]*x^(n-1) + ... + a[1]*x + a[0]",
      "",
      "These models are located in the RegModels unit; new models can easily be added and "
      "constructed with the Statistics procedures. To construct fitted values you need:",
      "1) Evaluate function : evaluates model for given parameters at specific value",
      "2) Fit function : fits model to given values",
      "",
      "An example : Power function :  y = B[0] * X ^ B[1]",
      "1) Evaluate function :"};
  for (const char* line : kEvaluateListing) lines << line;
  lines << ""
        << "2) Fit function :";
  for (const char* line : kFitListing) lines << line;
  lines << ""
        << "Click on \"X\" and \"Y\" buttons to change x and y values."
        << "If you cannot linearize your model, you can try using TQrmNonLinReg  component and "
           "calculate model parameters by using several  optimization methods (Marquardt, "
           "several Quasi-Newton methods, Simplex, ...";
  return lines;
}

}  // namespace

// The four vectors are owned by the page; Coeffs_ and Fitted_ stay empty until the first fit.
TfrmModels::TfrmModels(QWidget* parent)
    : TfrmBasicChart(parent),
      FitX_(std::make_unique<TVec>()),
      FitY_(std::make_unique<TVec>()),
      Coeffs_(std::make_unique<TVec>()),
      Fitted_(std::make_unique<TVec>()) {
  setObjectName("frmModels");
  Label1 = new QLabel("Model : ");
  Label1->setObjectName("Label1");
  ComboBox1 = new QComboBox;
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->addItems({"Simple exponential", "Simple linear", "Simple power", "Simple polynomial"});
  ComboBox1->setMinimumWidth(160);
  Button2 = new QPushButton("X...");
  Button2->setObjectName("Button2");
  Button3 = new QPushButton("Y...");
  Button3->setObjectName("Button3");
  for (QPushButton* b : {Button2, Button3}) b->setFixedSize(92, 30);
  // Panel controls are added in the order they appear, top to bottom.
  AddToPanel2(Label1);
  AddToPanel2(ComboBox1);
  AddToPanel2(Button2);
  AddToPanel2(Button3);

  Chart1->Title().SetCaption("Fitting models");
  Chart1->SetBorder(true);
  Series1 = new TPointSeries(Chart1);
  Series1->setObjectName("Series1");
  Series1->SetTitle("Data");
  Series1->SetSeriesColor(ColorFromBGR(clRed));
  Series1->Pointer().SetStyle(psDiamond);
  Series1->Pointer().SetSize(3);
  Chart1->AddSeries(Series1);
  Series2 = new TLineSeries(Chart1);
  Series2->setObjectName("Series2");
  Series2->SetTitle("Fitted");
  Series2->SetSeriesColor(ColorFromBGR(clGreen));
  Series2->Pointer().SetVisible(false);
  Chart1->AddSeries(Series2);

  SetExplanation(Explanation());
  // Without its files the page shows an empty chart.
  const QDir folder = FitDataFolder();
  // The && skips reading Y when X failed, and the points are drawn only when both files were read.
  if (LoadDemoFile(*FitX_, QFile::encodeName(folder.filePath(kFitXFile)).toStdString()) &&
      LoadDemoFile(*FitY_, QFile::encodeName(folder.filePath(kFitYFile)).toStdString()))
    DrawValues(*FitX_, *FitY_, *Series1, false);

  // QComboBox::activated fires on a user choice, even of the item already selected, so picking the
  // same model again refits it.
  connect(ComboBox1, &QComboBox::activated, this, Guarded([this] { ComboBox1Change(); }));
  connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
  connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
}

TfrmModels::~TfrmModels() = default;

// The signal blocker stops the programmatic index change from reaching handlers, and the single
// fit is then run by the explicit call below.
void TfrmModels::FormShow() {
  {
    const QSignalBlocker block(ComboBox1);
    ComboBox1->setCurrentIndex(fmExponential);
  }
  ComboBox1Change();
}

void TfrmModels::ComboBox1Change() {
  const auto model = static_cast<TFitModel>(ComboBox1->currentIndex());
  // An index outside fmExponential to fmPolynomial leaves the chart unchanged.
  if (model < fmExponential || model > fmPolynomial) return;
  int degree = 0;
  if (model == fmPolynomial) {
    // A cancelled box answers with the text it started from.
    QString reply = QString::number(kDefaultPolyDegree);
    ModalDialogs().InputQuery(this, "Polynomial degree", "Enter poly degree : ", reply);
    // PolyDegreeReply turns the reply text into the degree; the other models keep degree 0.
    degree = PolyDegreeReply(reply);
  }
  // No model stays on show when this one cannot be fitted.
  Series2->Clear();
  Chart1->SubTitle().Clear();
  // Clearing FitText_ as well means the FitText accessor reports no fit until a new one succeeds.
  FitText_.clear();
  FitModel(model, *FitX_, *FitY_, degree, *Coeffs_, *Fitted_);
  // Qualified with orb:: so that the free function is called, not the member accessor of the same
  // name.
  FitText_ = orb::FitText(model, *Coeffs_);
  // The data as they are now, edited or not, with the model fitted to them.
  DrawValues(*FitX_, *FitY_, *Series1, false);
  DrawValues(*FitX_, *Fitted_, *Series2, false);
  Chart1->SubTitle().SetCaption(FitText_);
}

// Changes reach the chart only at the next call of ComboBox1Change.
void TfrmModels::Button2Click() { ViewValues(*FitX_, "Editing X...", true, false); }

void TfrmModels::Button3Click() { ViewValues(*FitY_, "Editing Y...", true, false); }

}  // namespace orb
