// One-way analysis of variance with TQrmAnova: its table in a grid and the
// groups (the columns of the data) as horizontal box plots.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "components/SettingRules.h"
#include "demo/Basic_Form.h"

namespace orb {

class TChart;
class TQrmAnova;
class TStringGrid;

class TfrmANOVA1Box : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmANOVA1Box(QWidget* parent = nullptr);

  // Owned by the page; its result goes to StringGrid1.
  TQrmAnova* QrmAnova = nullptr;
  QWidget* Panel2 = nullptr;  // the settings on the left
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;      // Alpha
  QPushButton* Button2 = nullptr;  // "Recalculate"
  QPushButton* Button1 = nullptr;  // "&Edit data"
  QPushButton* Button3 = nullptr;  // "Edit Chart"
  TChart* Chart1 = nullptr;
  TStringGrid* StringGrid1 = nullptr;

  // Alpha as typed, then the table anew, and one box per group: "Column " +
  // i at position i.
  void Button2Click();
  // Alpha typed, within (0, 1), when editing finishes; nothing is
  // recalculated. A text that is no number leaves Alpha as it was.
  void Edit1Change();
  // The value editor on the data, modal; the page does not recalculate.
  void Button1Click();
  void Button3Click();

 protected:
  void FormShow() override;

 private:
  std::unique_ptr<TSettingEdit> alphaSetting_;
};

}  // namespace orb
