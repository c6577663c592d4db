// The random-generator and model-fitting pages, headless, with their data
// files in a temporary current folder and the degree box answered by the
// test.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <vector>

#include "PageTestSupport.h"
#include "components/OrbanumEdit.h"
#include "components/QrmClasses.h"
#include "components/WaitCursor.h"
#include "demo/FitDemoData.h"
#include "demo/Fit_Model.h"
#include "demo/PageRegistry.h"
#include "demo/RandomFitRules.h"
#include "demo/Random_Generator.h"
#include "numeric/Orbanum.h"
#include "support/NumericChecks.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

using testing::ShowPage;
using testing::SnapshotPage;
using testing::TCurrentFolder;
using testing::TReported;
using testing::WithModal;

using testing::Doubles;
std::vector<double> Ys(const TChartSeries& s) {
  return {s.YValues().Values().begin(), s.YValues().Values().end()};
}

void WriteVec(const QString& folder, const char* name, std::initializer_list<double> v) {
  TVec x;
  x.SetIt(false, v);
  x.SaveToFile((folder + "/" + name).toStdString());
}
void WriteVec(const TCurrentFolder& folder, const char* name, std::initializer_list<double> v) {
  WriteVec(folder.Path(), name, v);
}

class RandomFitPages : public ::testing::Test {
 protected:
  void SetUp() override { RegisterQrmToolsClasses(); }
  // Chooses distribution Index as the user does (its defaults are written).
  static void Choose(TfrmRandomGen& page, int index) { page.CBRandomG->setCurrentIndex(index); }
  static void Generate(TfrmRandomGen& page) {
    page.SpeedButton1->click();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the wait cursor is gone
  }
  // Chooses model Index as the user does.
  static void Choose(TfrmModels& page, int index) {
    page.ComboBox1->setCurrentIndex(index);
    emit page.ComboBox1->activated(index);
  }
  // Only the folders a test names are searched beside the current one.
  struct TNoDataFolders {
    QStringList saved = ModelsDataFolders();
    TNoDataFolders() { ModelsDataFolders().clear(); }
    ~TNoDataFolders() { ModelsDataFolders() = saved; }
  } noDataFolders_;
  TCurrentFolder folder_;
  TReported reported_;
  testing::TTempSettings settings_;
  testing::TScriptedDialogsScope dialogs_;
};

TEST(RandomFitPagesRegistry, BothPagesOfTheCatalogueAreRegistered) {
  TPageRegistry pages;
  RegisterDemoPages(pages);
  EXPECT_TRUE(pages.Contains("TfrmRandomGen"));
  EXPECT_TRUE(pages.Contains("TfrmModels"));
}

// ================================================================ random page

TEST_F(RandomFitPages, OpensWithAGammaSampleItsHistogramAndEstimate) {
  TfrmRandomGen page;
  EXPECT_EQ(page.CBRandomG->count(), 17);
  EXPECT_EQ(page.CBRandomG->itemText(0), "Beta");
  EXPECT_EQ(page.CBRandomG->itemText(16), "Weibull");
  EXPECT_EQ(page.EditNumber->minimum(), 10);
  EXPECT_EQ(page.EditNumber->maximum(), 10000);
  EXPECT_EQ(page.EditNumber->singleStep(), 100);
  EXPECT_EQ(page.Edit4->minimum(), 20);
  EXPECT_EQ(page.Edit4->maximum(), 150);
  EXPECT_EQ(page.Edit4->singleStep(), 5);
  EXPECT_EQ(page.Data().Length(), 0);  // nothing before the page shows
  ShowPage(page);
  EXPECT_EQ(page.CBRandomG->currentText(), "Gamma");
  EXPECT_EQ(page.lblPar1->text(), "a");
  EXPECT_EQ(page.Edit1->text(), "2.10");
  EXPECT_EQ(page.lblPar2->text(), "b");
  EXPECT_EQ(page.Edit2->text(), "0.30");
  EXPECT_FALSE(page.lblPar3->isVisible());
  EXPECT_FALSE(page.Edit3->isVisible());
  ASSERT_EQ(page.Data().Length(), 1000);
  EXPECT_EQ(page.Series1->Count(), 70);
  EXPECT_EQ(Ys(*page.Series1), Doubles(page.Counts()));
  double total = 0;
  for (double c : Ys(*page.Series1)) total += c;
  EXPECT_EQ(total, 1000);
  // Estimates of a sample of 1000 lie near a = 2.1 and b = 0.3.
  static const QRegularExpression re(R"(^Estimate \(MLE\) : a = (\d\.\d{4}) ; b = (\d\.\d{4})$)");
  const QRegularExpressionMatch m = re.match(page.EstimateText());
  ASSERT_TRUE(m.hasMatch()) << page.EstimateText().toStdString();
  EXPECT_NEAR(m.captured(1).toDouble(), 2.1, 0.35);
  EXPECT_NEAR(m.captured(2).toDouble(), 0.3, 0.06);
  EXPECT_EQ(page.Chart1->SubTitle().Text(), QStringList{page.EstimateText()});
  EXPECT_EQ(page.Chart1->Title().Text(), QStringList{"Histogram"});
  EXPECT_EQ(page.Chart1->LeftAxis().Title().Caption(), "Count");
  EXPECT_FALSE(page.Chart1->LeftAxis().AutomaticMinimum());
  EXPECT_EQ(page.Chart1->LeftAxis().Minimum(), 0);
  // The tallest bar keeps clear of the top of the plot (within a pixel of
  // rounding).
  page.Chart1->Draw();
  TChartAxis& left = page.Chart1->LeftAxis();
  EXPECT_GE(left.CalcPosValue(page.Series1->MaxYValue()) - left.IStartPos(), kValueRoom - 2);
  EXPECT_FALSE(page.Chart1->Legend().Visible());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  SnapshotPage(page, "random_gamma");
  EXPECT_TRUE(reported_.Messages.isEmpty()) << reported_.Messages.join('\n').toStdString();
}

TEST_F(RandomFitPages, ChoosingADistributionWritesItsLabelsAndDefaultsOnly) {
  TfrmRandomGen page;
  ShowPage(page);
  const std::vector<double> sample = Doubles(page.Data());
  Choose(page, 7);  // Hypergeometric: three rows
  EXPECT_EQ(page.lblPar1->text(), "M");
  EXPECT_EQ(page.lblPar2->text(), "K");
  EXPECT_EQ(page.lblPar3->text(), "N");
  EXPECT_EQ(page.Edit1->text(), "50");
  EXPECT_EQ(page.Edit2->text(), "30");
  EXPECT_EQ(page.Edit3->text(), "20");
  EXPECT_TRUE(page.Edit3->isVisible());
  Choose(page, 11);  // Poisson: one row
  EXPECT_EQ(page.lblPar1->text(), "Lambda");
  EXPECT_EQ(page.Edit1->text(), "7.20");
  EXPECT_FALSE(page.Edit2->isVisible());
  EXPECT_FALSE(page.lblPar2->isVisible());
  EXPECT_FALSE(page.Edit3->isVisible());
  EXPECT_EQ(Doubles(page.Data()), sample);  // the sample stays until "Generate"
  Generate(page);
  for (double v : Doubles(page.Data())) EXPECT_EQ(v, std::floor(v));
  EXPECT_TRUE(page.EstimateText().startsWith("Estimate (MLE) : lambda = "));
}

TEST_F(RandomFitPages, TenNumbersIn150BinsStillDrawAHistogram) {
  TfrmRandomGen page;
  ShowPage(page);
  page.EditNumber->setValue(10);
  page.Edit4->setValue(150);
  Generate(page);
  EXPECT_EQ(page.Data().Length(), 10);
  EXPECT_EQ(page.Series1->Count(), 150);
  EXPECT_EQ(page.Bins().Length(), 150);
  // Sizes outside the up-down's range cannot be set.
  page.EditNumber->setValue(100000000);
  EXPECT_EQ(page.EditNumber->value(), 10000);
  EXPECT_TRUE(reported_.Messages.isEmpty());
}

TEST_F(RandomFitPages, EstimatesOfTheDiscreteUniformAndOfALawWithoutOne) {
  TfrmRandomGen page;
  ShowPage(page);
  Choose(page, 15);
  Generate(page);
  // 1000 draws from 1 .. 20 miss 20 with probability (19/20)^1000 ~ 5e-23.
  EXPECT_EQ(page.EstimateText(), "Estimate (MLE) : N = 20");
  Choose(page, 1);
  Generate(page);
  EXPECT_EQ(page.EstimateText(), "Estimate (MLE) : Not yet supported");
  EXPECT_EQ(page.Chart1->SubTitle().Text(), QStringList{"Estimate (MLE) : Not yet supported"});
  page.CheckBox1->setChecked(false);
  Generate(page);
  EXPECT_TRUE(page.Chart1->SubTitle().Text().isEmpty());
  EXPECT_TRUE(page.EstimateText().isEmpty());
  EXPECT_TRUE(reported_.Messages.isEmpty());
}

TEST_F(RandomFitPages, ARefusedParameterIsReportedAndThePageKeepsItsSample) {
  TfrmRandomGen page;
  ShowPage(page);
  const std::vector<double> sample = Doubles(page.Data());
  const std::vector<double> shown = Ys(*page.Series1);
  const QStringList subtitle = page.Chart1->SubTitle().Text();
  struct Case {
    int index;
    const char *first, *second, *message;
  } cases[] = {
      {5, "-1", "0.3", "RandomGamma: A<=0 or B<=0 "},
      {5, "abc", "0.3", "'abc' is not a valid floating point value."},
      {2, "2.5", "", "'2.5' is not a valid integer value."},
      {16, "1.5", "0", "RandomWeibull: (a<=0) or (b<=0)"},
      {14, "1", "-INF", "'-INF' is not a valid floating point value."},
      // Parameters the generators would take although they mean nothing: no
      // trials, no chance of success, no spread, no values to draw from.
      {15, "0", "", "N must be at least 1."},
      {15, "-3", "", "N must be at least 1."},
      {1, "0", "0.4", "N must be at least 1."},
      {6, "0", "", "P must be greater than 0 and less than 1."},
      {9, "15", "0", "p must be greater than 0 and less than 1."},
      {10, "5", "0", "sigma must be greater than 0."},
      {8, "5", "-1", "sigma must be greater than 0."},
      {12, "0", "", "b must be greater than 0."},
      {10, "1e400", "0.2", "mu must be a finite number."},
  };
  for (const Case& c : cases) {
    Choose(page, c.index);
    page.Edit1->setText(c.first);
    page.Edit2->setText(c.second);
    reported_.Messages.clear();
    Generate(page);
    EXPECT_EQ(reported_.Messages, QStringList{c.message});
    EXPECT_EQ(Doubles(page.Data()), sample) << c.message;
    EXPECT_EQ(Ys(*page.Series1), shown) << c.message;
    EXPECT_EQ(page.Chart1->SubTitle().Text(), subtitle) << c.message;
  }
}

// A discrete uniform N of 1 is the least that means a draw.
TEST_F(RandomFitPages, TheLeastDiscreteUniformDrawsOnes) {
  TfrmRandomGen page;
  ShowPage(page);
  Choose(page, 15);
  page.Edit1->setText("1");
  reported_.Messages.clear();
  Generate(page);
  EXPECT_TRUE(reported_.Messages.isEmpty());
  EXPECT_EQ(Doubles(page.Data()), std::vector<double>(1000, 1.0));
}

// An up-down left with a number below its range does not show what is in
// force: "Generate" reports it, shows the value in force and uses it.
TEST_F(RandomFitPages, UpDownsShowTheValueInForce) {
  TfrmRandomGen page;
  ShowPage(page);
  QLineEdit* size = page.EditNumber->findChild<QLineEdit*>();
  size->setText("5");
  EXPECT_EQ(page.EditNumber->value(), 1000);
  reported_.Messages.clear();
  Generate(page);
  EXPECT_EQ(reported_.Messages, QStringList{"How many numbers must be from 10 to 10000."});
  EXPECT_EQ(page.EditNumber->text(), "1000");
  size->setText("200");
  page.Edit4->findChild<QLineEdit*>()->setText("1");
  reported_.Messages.clear();
  Generate(page);
  EXPECT_EQ(reported_.Messages, QStringList{"Histogram bins must be from 20 to 150."});
  EXPECT_EQ(page.Edit4->text(), "70");
  reported_.Messages.clear();
  Generate(page);
  EXPECT_TRUE(reported_.Messages.isEmpty());
  EXPECT_EQ(page.Data().Length(), 200);
  // Leaving the box reports it too.
  size->setText("7");
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(page.EditNumber, &out);
  EXPECT_EQ(reported_.Messages, QStringList{"How many numbers must be from 10 to 10000."});
  EXPECT_EQ(page.EditNumber->text(), "200");
}

TEST_F(RandomFitPages, TheWaitCursorOfAnEstimateGoesAlsoWhenItRaises) {
  // The estimate's scope guard: the cursor is put back however it is left.
  EXPECT_THROW(
      {
        const TWaitCursor wait;
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        ERaise("estimate failed");
      },
      Exception);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  TfrmRandomGen page;
  ShowPage(page);
  page.Estimate();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(RandomFitPages, UndoingAZoomScalesTheCountsAgain) {
  TfrmRandomGen page;
  ShowPage(page);
  page.Chart1->LeftAxis().SetAutomaticMaximum(false);
  page.Chart1->UndoZoom();
  EXPECT_TRUE(page.Chart1->LeftAxis().AutomaticMaximum());
  EXPECT_FALSE(page.Chart1->LeftAxis().AutomaticMinimum());
}

TEST_F(RandomFitPages, ExtremeParametersGiveASampleOrAMessageNeverAFrozenPage) {
  TfrmRandomGen page;
  ShowPage(page);
  // Each either draws 70 finite bins or is reported with the sample kept.
  struct Case {
    int index;
    const char *a, *b, *c;
    bool drawn;
  } cases[] = {
      {1, "2147483647", "0.5", "", true},
      {2, "2147483647", "", "", true},
      {4, "2147483647", "2147483647", "", true},
      {7, "2147483647", "1000000000", "1000000000", true},
      {9, "2147483647", "0.5", "", true},
      {11, "1e15", "", "", true},
      {13, "2147483647", "", "", true},
      {15, "2147483647", "", "", true},
      {14, "-1e308", "1e308", "", true},  // a span beyond the largest double
      {5, "1e308", "1e308", "", false},   // the sample overflows to INF
      {8, "1000", "1", "", false},
  };
  for (const Case& c : cases) {
    Choose(page, c.index);
    page.Edit1->setText(c.a);
    page.Edit2->setText(c.b);
    page.Edit3->setText(c.c);
    const std::vector<double> before = Doubles(page.Data());
    reported_.Messages.clear();
    Generate(page);
    const std::string what = std::string(c.a) + " " + c.b + " " + c.c;
    if (c.drawn) {
      EXPECT_TRUE(reported_.Messages.isEmpty()) << what;
      ASSERT_EQ(page.Series1->Count(), 70) << what;
      for (const double x : page.Series1->XValues().Values()) EXPECT_TRUE(std::isfinite(x)) << what;
    } else {
      ASSERT_EQ(reported_.Messages.size(), 1) << what;
      EXPECT_TRUE(reported_.Messages[0].startsWith("Histogram : Data[")) << what;
      EXPECT_EQ(Doubles(page.Data()), before) << what;
    }
  }
}

// ================================================================ models page

TEST_F(RandomFitPages, ModelsPageOpensWithTheExponentialFitOfTheDataFiles) {
  std::string error;
  ASSERT_TRUE(WriteFitDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmModels page;
  EXPECT_EQ(page.Series1->Count(), 47);  // the data drawn at creation
  EXPECT_EQ(page.Series2->Count(), 0);
  ShowPage(page);
  EXPECT_EQ(page.ComboBox1->currentText(), "Simple exponential");
  ASSERT_EQ(page.Coeffs().Length(), 2);
  // The files hold 2.5 e^(0.18 x) with 6 % scatter.
  EXPECT_NEAR(page.Coeffs()[0], 2.5, 0.2);
  EXPECT_NEAR(page.Coeffs()[1], 0.18, 0.01);
  static const QRegularExpression re(R"(^Y=\d\.\d\d\*Exp\[0\.\d\d\*X\]$)");
  EXPECT_TRUE(re.match(page.FitText()).hasMatch()) << page.FitText().toStdString();
  EXPECT_EQ(page.Chart1->SubTitle().Text(), QStringList{page.FitText()});
  EXPECT_EQ(page.Series2->Count(), 47);
  EXPECT_EQ(Ys(*page.Series2), Doubles(page.Fitted()));
  EXPECT_EQ(page.Chart1->Title().Text(), QStringList{"Fitting models"});
  EXPECT_EQ(page.Series1->Title(), "Data");
  EXPECT_EQ(page.Series2->Title(), "Fitted");
  EXPECT_TRUE(page.Chart1->Border());
  SnapshotPage(page, "models_exponential");
  EXPECT_TRUE(reported_.Messages.isEmpty()) << reported_.Messages.join('\n').toStdString();
}

TEST_F(RandomFitPages, EachModelOnExactData) {
  // y = 2x + 1 for the line; the others get their own files below.
  WriteVec(folder_, kFitXFile, {1, 2, 3, 4, 5});
  WriteVec(folder_, kFitYFile, {3, 5, 7, 9, 11});
  TfrmModels page;
  ShowPage(page);
  Choose(page, 1);
  EXPECT_EQ(page.FitText(), "Y=2.00*X +1.00");
  EXPECT_EQ(page.Chart1->SubTitle().Text(), QStringList{"Y=2.00*X +1.00"});
  // y = x^2 + 2x + 3, typed into Y as if in the editor: the next choice
  // fits and draws the new values.
  for (int i = 0; i < 5; ++i) page.FitY()[i] = (i + 1) * (i + 1) + 2 * (i + 1) + 3;
  dialogs_->Inputs = {QString("2")};
  Choose(page, 3);
  EXPECT_EQ(page.FitText(), "Y=1.00X^2+2.00X^1+3.00");
  EXPECT_EQ(Ys(*page.Series1), Doubles(page.FitY()));
  ASSERT_EQ(dialogs_->InputsAsked.size(), 1u);
  EXPECT_EQ(dialogs_->InputsAsked[0],
            std::make_pair(QString("Polynomial degree"), QString("Enter poly degree : ")));
  EXPECT_EQ(dialogs_->InputsPrefilled[0], "5");
  // y = 3 x^2 for the power model.
  for (int i = 0; i < 5; ++i) page.FitY()[i] = 3.0 * (i + 1) * (i + 1);
  Choose(page, 2);
  EXPECT_EQ(page.FitText(), "Y=3.00*X^[2.00]");
  EXPECT_TRUE(reported_.Messages.isEmpty()) << reported_.Messages.join('\n').toStdString();
}

TEST_F(RandomFitPages, DegreeRepliesOfThePolynomial) {
  std::string error;
  ASSERT_TRUE(WriteFitDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmModels page;
  ShowPage(page);
  const struct {
    std::optional<QString> reply;
    int coefficients;
  } cases[] = {{"3", 4}, {"abc", 6}, {"-2", 6}, {std::nullopt, 6}, {"0", 1}, {"7", 8}};
  for (const auto& c : cases) {
    dialogs_->Inputs = {c.reply};
    Choose(page, 3);
    EXPECT_EQ(page.Coeffs().Length(), c.coefficients) << c.reply.value_or("(cancel)").toStdString();
    EXPECT_EQ(page.FitText().count("X^"), c.coefficients - 1);
    // Degree 0: "Y=" and the single coefficient.
    if (c.coefficients == 1) {
      EXPECT_TRUE(QRegularExpression(R"(^Y=\d+\.\d\d$)").match(page.FitText()).hasMatch());
    }
  }
  // More coefficients than points: the fitting routine's message, no model shown.
  dialogs_->Inputs = {QString("2147483647")};
  Choose(page, 3);
  EXPECT_EQ(reported_.Messages,
            QStringList{"PolyFit : Rank deficient system (fewer than Degree + 1 distinct X with "
                        "weight)"});
  EXPECT_EQ(page.Series2->Count(), 0);
  EXPECT_TRUE(page.Chart1->SubTitle().Text().isEmpty());
  EXPECT_TRUE(page.FitText().isEmpty());
}

TEST_F(RandomFitPages, AFitThatKeepsNoPairSaysSoInsteadOfShowingTheLastModel) {
  WriteVec(folder_, kFitXFile, {-1, -2, -3, -4});
  WriteVec(folder_, kFitYFile, {2, 3, 5, 8});
  TfrmModels page;
  ShowPage(page);  // the exponential model takes negative x
  ASSERT_FALSE(page.FitText().isEmpty());
  ASSERT_TRUE(reported_.Messages.isEmpty());
  Choose(page, 2);
  EXPECT_EQ(reported_.Messages,
            QStringList{"No usable data: the power model needs pairs with x > 0 and y > 0."});
  EXPECT_EQ(page.Series2->Count(), 0);
  EXPECT_TRUE(page.Chart1->SubTitle().Text().isEmpty());
  EXPECT_EQ(page.Series1->Count(), 4);  // the data stay on show
}

TEST_F(RandomFitPages, WithoutItsFilesTheModelsPageReportsTheFit) {
  TfrmModels page;
  ShowPage(page);
  EXPECT_EQ(reported_.Messages,
            QStringList{"No usable data: the exponential model needs pairs with y > 0."});
  EXPECT_EQ(page.Series1->Count(), 0);
  EXPECT_EQ(page.Series2->Count(), 0);
  // The line of no points has coefficients that are no number, which
  // the equation shows; no point of it is drawn.
  reported_.Messages.clear();
  Choose(page, 1);
  EXPECT_TRUE(reported_.Messages.isEmpty());
  EXPECT_EQ(page.FitText(), "Y=NAN*X +NAN");
  EXPECT_EQ(page.Series2->Count(), 0);
}

// Started from another folder than the one of its data, the page takes the
// files beside the program and opens without an error.
TEST_F(RandomFitPages, TheModelsPageFindsItsFilesBesideTheProgram) {
  QTemporaryDir program;
  ASSERT_TRUE(program.isValid());
  QDir(program.path()).mkdir("demo-data");
  const QString data = QDir(program.path()).filePath("demo-data");
  std::string error;
  ASSERT_TRUE(WriteFitDataFiles(data.toStdString(), error)) << error;
  ModelsDataFolders() = {program.path(), data};
  TfrmModels page;
  ShowPage(page);
  EXPECT_TRUE(reported_.Messages.isEmpty()) << reported_.Messages.join('\n').toStdString();
  EXPECT_EQ(page.Series1->Count(), 47);
  EXPECT_EQ(page.Series2->Count(), 47);
  // The program's folder itself wins when it holds both files.
  WriteVec(program.path(), kFitXFile, {1, 2, 3});
  WriteVec(program.path(), kFitYFile, {3, 5, 7});
  TfrmModels besides;
  EXPECT_EQ(besides.Series1->Count(), 3);
  // The default looks beside the running program.
  ModelsDataFolders() = noDataFolders_.saved;
  EXPECT_EQ(ModelsDataFolders().value(0), QCoreApplication::applicationDirPath());
}

TEST_F(RandomFitPages, XAndYButtonsOpenTheValueEditor) {
  std::string error;
  ASSERT_TRUE(WriteFitDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmModels page;
  ShowPage(page);
  const std::vector<double> fitted = Ys(*page.Series2);
  for (auto [button, caption] :
       {std::pair{page.Button2, "Editing X..."}, std::pair{page.Button3, "Editing Y..."}}) {
    std::string shown;
    EXPECT_TRUE(WithModal([&] { button->click(); },
                          [&](QWidget* w) { shown = w ? w->windowTitle().toStdString() : ""; }));
    EXPECT_EQ(shown, caption);
  }
  EXPECT_EQ(Ys(*page.Series2), fitted);  // nothing is refitted
}

}  // namespace
}  // namespace orb
