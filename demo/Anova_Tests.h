// The NIST ANOVA page: three data sets of the NIST StRD analysis-of-variance
// collection, each with its description and certified table, and the table
// that the ANOVA component computes from the built-in data, for comparison.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QTextEdit>
#include <QToolButton>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "components/StringGrid.h"
#include "demo/Basic_Form.h"

namespace orb {

class TQrm;
class TQrmAnova;

// ---- the data sets, without a widget

// The items of the data-set list.
inline constexpr std::array<std::string_view, 3> kAnovaTestItems = {
    "SmLs01 (lower difficulty)", "tmWtAg (avg. difficulty)", "SmLs07 (higher difficulty)"};

// Set 0 SmLs01, 1 AtmWtAg, 2 SmLs07 as a real matrix: one row per
// replicate, one column per treatment. Another Set leaves Data alone.
void AnovaTestData(int Set, TQrm& Data);

// The explanation above the page.
std::vector<std::string> AnovaExplanationLines();

// A set's description: the lines before its certified table, the tab stops
// (in points) of the table's paragraphs, and the table's lines with TAB
// between the cells.
struct TAnovaDescription {
  std::vector<std::string> Lines;
  std::array<int, 5> TabStops;
  std::vector<std::string> Table;
};
TAnovaDescription AnovaDescription(int Set);

// ---- the page

class TfrmANOVATest : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmANOVATest(QWidget* parent = nullptr);
  ~TfrmANOVATest() override;

  QWidget* Panel3 = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QTextEdit* RichEdit1 = nullptr;
  QWidget* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TQrmAnova* QrmAnova = nullptr;

 public slots:
  // Shows the chosen set's description; computes nothing.
  void ComboBox1Change();
  // "Recalculate": the chosen set into the component, which computes and
  // fills the grid.
  void SpeedButton1Click();

 protected:
  void FormShow() override;

 private:
  void LoadAnovaData();
};

}  // namespace orb
