// Simple models fitted to x and y values read from files: the exponential
// curve, the straight line, the power curve and a polynomial of a degree the
// user gives, drawn over the data with the fitted equation as the subtitle.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <memory>

#include "components/chart/StandardSeries.h"
#include "demo/Basic_Chart.h"

namespace orb {

class TVec;

// Where the models page looks for its data files when the current folder
// lacks them: the program's folder, then the "demo-data" folder beside it
// (where the build writes them). The first folder that holds both files is
// taken. Tests put their own folders here.
QStringList& ModelsDataFolders();

class TfrmModels : public TfrmBasicChart {
  Q_OBJECT

 public:
  explicit TfrmModels(QWidget* parent = nullptr);
  ~TfrmModels() override;

  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* Button2 = nullptr;   // "X..."
  QPushButton* Button3 = nullptr;   // "Y..."
  TPointSeries* Series1 = nullptr;  // "Data"
  TLineSeries* Series2 = nullptr;   // "Fitted"

  TVec& FitX() { return *FitX_; }
  TVec& FitY() { return *FitY_; }
  const TVec& Coeffs() const { return *Coeffs_; }
  const TVec& Fitted() const { return *Fitted_; }
  const QString& FitText() const { return FitText_; }

  // Fits the chosen model to the data and draws both; the polynomial asks
  // for its degree first. A fit that fails is reported and the chart shows
  // the data without a model.
  void ComboBox1Change();
  // The value editor on X / Y, modal; the data are fitted anew at the next
  // choice of a model.
  void Button2Click();
  void Button3Click();

 protected:
  void FormShow() override;

 private:
  std::unique_ptr<TVec> FitX_, FitY_, Coeffs_, Fitted_;
  QString FitText_;
};

}  // namespace orb
