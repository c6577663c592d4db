// The base of the example pages that show a chart: the explanation memo on
// top, a left panel for the page's settings with an "Edit Chart" button, and
// the chart filling the rest.
#pragma once

#include <QPushButton>
#include <QVBoxLayout>

#include "components/chart/Chart.h"
#include "demo/Basic_Form.h"

namespace orb {

class TfrmBasicChart : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmBasicChart(QWidget* parent = nullptr);

  TChart* Chart1 = nullptr;
  // The left panel, 233 pixels wide, holding Button1 at its top.
  QWidget* Panel2 = nullptr;
  QPushButton* Button1 = nullptr;

 public slots:
  // "Edit Chart": the chart editor on Chart1, modal, freed when it closes.
  void Button1Click();

 protected:
  // Adds a control of the derived page below the button, in order.
  void AddToPanel2(QWidget* control);

 private:
  QVBoxLayout* panel2Layout_ = nullptr;
};

}  // namespace orb
