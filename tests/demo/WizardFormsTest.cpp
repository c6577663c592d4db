// The wizard forms driven headless: the frame, the input pages' rules, a
// full walk from data to the report and through every chart, and a look at
// every page (saved as PNG when ORB_CHART_SNAPSHOTS names a folder).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "PageTestSupport.h"
#include "StackLoss.h"
#include "components/OrbanumEdit.h"
#include "components/chart/BoxSeries.h"
#include "components/chart/Chart.h"
#include "components/chart/ChartToolBar.h"
#include "components/chart/StandardSeries.h"
#include "components/chart/StatSeries.h"
#include "demo/Application.h"
#include "demo/Basic_Wizard.h"
#include "demo/MLRegWizard.h"
#include "demo/PCAWizard.h"
#include "numeric/Orbanum.h"
#include "statcomponents/StatTools.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

using testing::LoadStackLoss;
using testing::Type;

// Writes a grab of the widget to <dir>/<name>.png only when ORB_CHART_SNAPSHOTS is non-empty. With
// the variable unset, nothing is grabbed or written, so ordinary runs produce no files.
void Snapshot(QWidget& w, const char* name) {
  if (const QByteArray dir = qgetenv("ORB_CHART_SNAPSHOTS"); !dir.isEmpty())
    w.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// The whole report at once, for a look at every section.
void SnapshotTall(QWidget& w, const char* name) {
  // Returns before any resize when snapshots are off, so the widget's size and layout stay
  // untouched in ordinary runs.
  if (qgetenv("ORB_CHART_SNAPSHOTS").isEmpty()) return;
  const QSize size = w.size();
  // Grows the widget to 900 by 2400 so the report lays out tall enough to show every section in
  // one grab. processEvents lets the relayout happen before the grab.
  w.resize(900, 2400);
  QApplication::processEvents();
  Snapshot(w, name);
  // Puts back the size taken above and processes events again, so later checks see the layout they
  // had before.
  w.resize(size);
  QApplication::processEvents();
}

// Shows the widget and then processes events, so show-time work (the first-show filling of page 0,
// the TabWidth measure) is done before the caller checks any widget.
void Show(QWidget& w) {
  w.show();
  QApplication::processEvents();
}

// Messages that reach the program's exception handler during the scope.
struct RecordedErrors {
  // Every message the presenter receives during the scope, in arrival order.
  QStringList messages;
  // The presenter in force at construction, as returned by SetExceptionPresenter. The destructor
  // puts it back, so scopes can nest and later tests keep their handler.
  TExceptionPresenter previous;
  RecordedErrors() {
    // The lambda captures this, so it appends to this object's list; the destructor swaps the old
    // presenter back before the object goes away.
    previous = SetExceptionPresenter([this](const QString& m) { messages << m; });
  }
  ~RecordedErrors() { SetExceptionPresenter(std::move(previous)); }
};

// Tests the bare frame with no page scheme: the default format, the panel heights, the button
// captions with their mnemonics, the tab-stop arithmetic, and which buttons act.
TEST(BasicWizardTest, FrameButtonsAndTabStops) {
  TfrmBasicWizard w;
  EXPECT_EQ(w.FmtString(), "0.0000");
  Show(w);
  EXPECT_EQ(w.Panel2->height(), 41);
  EXPECT_EQ(w.Panel1->height(), 40);
  EXPECT_TRUE(w.lblHeader->font().bold());
  EXPECT_EQ(w.btnHelp->text(), "&Help");
  EXPECT_EQ(w.btnBack->text(), "< &Back");
  EXPECT_EQ(w.btnNext->text(), "&Next >");
  EXPECT_EQ(w.btnCancel->text(), "&Cancel");
  EXPECT_EQ(w.PageControl->focusPolicy(), Qt::NoFocus);
  // Cancel's right edge lies within 12 pixels of the form's width.
  EXPECT_GE(w.btnCancel->geometry().right(), w.width() - 12);  // at the right edge
  // TabWidth from the form's font, measured once at the first show.
  const int text = QFontMetrics(w.font()).horizontalAdvance("+0.0000");
  // The expected width comes from measuring "+0.0000" (the default format with a sign) in the
  // form's font and passing it through WizardTabWidth.
  EXPECT_EQ(w.TabWidth(), WizardTabWidth(text));
  // A longer format followed by a second show leaves TabWidth unchanged. This shows the measure is
  // taken only at the first show and is not redone from the new format.
  w.SetFmtString("0.000000000000");
  w.hide();
  Show(w);
  EXPECT_EQ(w.TabWidth(), WizardTabWidth(text));

  // A bare QTextEdit supplies a block to set stops on. SetTabStops(cursor, 4) must write exactly
  // four stops at k times TabWidth: with a TabWidth of 60 they fall at 0, 60, 120 and 180.
  QTextEdit edit;
  QTextCursor cursor(edit.document());
  w.SetTabStops(cursor, 4);
  const QList<QTextOption::Tab> tabs = cursor.blockFormat().tabPositions();
  ASSERT_EQ(tabs.size(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(tabs[i].position, i * w.TabWidth());

  // Without a page scheme Next and Back do nothing; Help never does.
  w.btnHelp->click();
  // With no scheme, Next changes no page, so Back stays disabled.
  w.btnNext->click();
  EXPECT_FALSE(w.btnBack->isEnabled());
  // Cancel hides the form.
  w.btnCancel->click();
  EXPECT_FALSE(w.isVisible());
}

// The edit shows alpha rounded to two places (0.025 shows as "0.03", 0.001 as "0.00"). The
// component still holds the exact value, so the displayed text is never written back on show.
TEST(MulLinRegWizardTest, ShowingNeverRoundsAlpha) {
  for (const double alpha : {0.025, 0.001}) {
    TfrmMulLinRegWiz w;
    w.QrmMulLinReg->SetAlpha(alpha);
    Show(w);
    EXPECT_EQ(w.Edit3->text(), alpha == 0.025 ? "0.03" : "0.00");
    EXPECT_EQ(w.QrmMulLinReg->Alpha(), alpha);
    // The user's typing does set it.
    Type(w.Edit3, "0.1", false);
    EXPECT_EQ(w.QrmMulLinReg->Alpha(), 0.1);
    // Text that is not a number leaves the last valid alpha, 0.1, in force.
    Type(w.Edit3, "x", false);
    EXPECT_EQ(w.QrmMulLinReg->Alpha(), 0.1);
  }
}

// Alpha beyond (0, 1) and formats without a digit placeholder ("abc" would
// write every number of the report as "abc") never go in; when editing
// finishes they are reported and the setting in force is shown again.
TEST(WizardSettingsTest, AlphaAndFormatStringsOutsideTheirMeaningAreReported) {
  // Collects the messages reported to the user while the test runs; each case clears it first.
  testing::TReported reported;
  TfrmMulLinRegWiz mlr;
  TfrmPCAWiz pca;
  Show(mlr);
  Show(pca);
  // One row per rejected input: the edit, the text typed into it, and the single message expected
  // once editing finishes.
  struct Case {
    QLineEdit* edit;
    const char* text;
    const char* message;  // nullptr: left aside without a word
  };
  const char* alpha = "Alpha must be greater than 0 and less than 1.";
  const char* format = "Format string must hold a digit placeholder (0 or #)";
  // 1308 and -1 lie outside (0, 1), and 0 is refused because the range is open. "x" is not a
  // number, so it is dropped silently. The quoted "0.00" is refused like "abc", so digits inside
  // quotes do not count as placeholders.
  const Case cases[] = {
      {mlr.Edit3, "1308", alpha},
      {mlr.Edit3, "-1", alpha},
      {mlr.Edit3, "0", alpha},
      {mlr.Edit3, "x", nullptr},
      {mlr.Edit4, "abc", format},
      {mlr.Edit4, "\"0.00\"", format},
      {pca.EditFmtString, "abc", format},
  };
  // Each case starts with an empty message list and records the text shown before typing, so the
  // later restore can be compared against it.
  for (const Case& c : cases) {
    reported.Messages.clear();
    const QString before = c.edit->text();
    Type(c.edit, c.text, false);
    // While the rejected text is still being typed, both components keep their defaults (alpha
    // 0.05, format "0.0000"). Nothing leaks through, not even on the other form.
    EXPECT_EQ(mlr.QrmMulLinReg->Alpha(), 0.05) << c.text;
    EXPECT_EQ(mlr.FmtString(), "0.0000") << c.text;
    EXPECT_EQ(pca.FmtString(), "0.0000") << c.text;
    // editingFinished is emitted by hand because Type was told not to finish. Only at this point
    // is bad text reported and replaced by the setting in force.
    emit c.edit->editingFinished();
    EXPECT_EQ(c.edit->text(), before) << c.text;
    EXPECT_EQ(reported.Messages, c.message ? QStringList{c.message} : QStringList()) << c.text;
  }
  // A format with ';' sections and a placeholder in the first section is accepted as typed.
  Type(pca.EditFmtString, "0.00;;-");
  EXPECT_EQ(pca.FmtString(), "0.00;;-");
}

// On the first show, page 0 takes the component's data. The stack-loss data give 21 rows and 3
// columns; alpha and format show their defaults.
TEST(MulLinRegWizardTest, FirstShowFillsPageZeroFromTheComponent) {
  TfrmMulLinRegWiz w;
  LoadStackLoss(*w.QrmMulLinReg);
  w.QrmMulLinReg->SetUseWeights(true);
  Show(w);
  EXPECT_EQ(w.windowTitle(), "frmRegressWizard");
  EXPECT_EQ(w.lblHeader->text(), "Step 1 : Define system of linear equations");
  EXPECT_EQ(w.PageControl->currentWidget(), w.tsInputData);
  EXPECT_EQ(w.Edit1->text(), "21");
  EXPECT_EQ(w.Edit2->text(), "3");
  EXPECT_EQ(w.Edit3->text(), "0.05");
  EXPECT_EQ(w.Edit4->text(), "0.0000");
  // Weights take the rows of A, as in the scheme, and the box shows the setting.
  EXPECT_EQ(w.QrmMulLinReg->Weights().Length(), 21);
  EXPECT_TRUE(w.ChkBoxUseWeights->isChecked());
  EXPECT_FALSE(w.ChkBoxRemoveInt->isChecked());
  EXPECT_FALSE(w.btnBack->isEnabled());
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_EQ(w.btnNext->text(), "Next >");
  // The A button takes focus only by click, so tabbing skips it.
  EXPECT_EQ(w.BitBtnA->focusPolicy(), Qt::ClickFocus);
  for (QCheckBox* c : {w.ChkBoxRegCoeff, w.ChkBoxRegStats, w.ChkBoxRes, w.ChkBoxDescStat,
                       w.ChkBoxCorr, w.ChkBoxSerCorr})
    EXPECT_TRUE(c->isChecked());
  // The print and save buttons of the chart toolbar are hidden. Copy is checked relative to the
  // toolbar itself, so the visibility of the page holding the toolbar plays no part.
  EXPECT_FALSE(w.TeeCommander1->ButtonPrint()->isVisibleTo(&w));
  EXPECT_FALSE(w.TeeCommander1->ButtonSave()->isVisibleTo(&w));
  EXPECT_TRUE(w.TeeCommander1->ButtonCopy()->isVisibleTo(w.TeeCommander1));
}

// A 20 by 2 matrix with known values (column 0 holds 1 to 20, Y holds 100 to 119) lets the test
// check that resizing keeps the existing block.
TEST(MulLinRegWizardTest, CountsApplyWhenEditingFinishesKeepingTheData) {
  TfrmMulLinRegWiz w;
  TQrmMulLinReg& reg = *w.QrmMulLinReg;
  reg.A().Size(20, 2, false);
  reg.Y().Size(20, false);
  for (int i = 0; i < 20; ++i) {
    reg.A()(i, 0) = i + 1;
    reg.A()(i, 1) = (i * 7) % 5;
    reg.Y()[i] = 100 + i;
  }
  Show(w);
  // Typing "25" over "20" passes through "2" without touching the data.
  Type(w.Edit1, "2", false);
  EXPECT_EQ(reg.A().Rows(), 20);
  // Finishing "25" resizes A, Y and Weights to 25 rows together. Rows 0 to 19 keep their values,
  // and the five new rows are zero, as row 24 shows.
  Type(w.Edit1, "25");
  ASSERT_EQ(reg.A().Rows(), 25);
  EXPECT_EQ(reg.A().Cols(), 2);
  EXPECT_EQ(reg.Y().Length(), 25);
  EXPECT_EQ(reg.Weights().Length(), 25);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(reg.A()(i, 0), i + 1);
    EXPECT_EQ(reg.Y()[i], 100 + i);
  }
  EXPECT_EQ(reg.A()(24, 0), 0);
  EXPECT_EQ(reg.Y()[24], 0);
  // Not a count: nothing changes and the edit shows the count again.
  Type(w.Edit1, "abc");
  EXPECT_EQ(reg.A().Rows(), 25);
  EXPECT_EQ(w.Edit1->text(), "25");
  // A negative column count is refused, and the edit shows 2 again.
  Type(w.Edit2, "-1");
  EXPECT_EQ(reg.A().Cols(), 2);
  EXPECT_EQ(w.Edit2->text(), "2");
  // 30 rows: A, Y and Weights follow; Next needs at least one column.
  Type(w.Edit1, "30");
  EXPECT_EQ(reg.Y().Length(), 30);
  EXPECT_EQ(reg.Weights().Length(), 30);
  EXPECT_TRUE(w.btnNext->isEnabled());
  // A(19, 0) is still 20 after two growths, 20 to 25 and then 25 to 30.
  EXPECT_EQ(reg.A()(19, 0), 20);
  // Zero columns disables Next; going back to one column enables it again.
  Type(w.Edit2, "0");
  EXPECT_FALSE(w.btnNext->isEnabled());
  Type(w.Edit2, "1");
  EXPECT_TRUE(w.btnNext->isEnabled());
  // A count still being typed is applied by Next.
  Type(w.Edit2, "0", false);
  // Next first applies the unfinished "0" to A. With no columns it then refuses to advance, so the
  // page index stays 0.
  w.btnNext->click();
  EXPECT_EQ(reg.A().Cols(), 0);
  EXPECT_EQ(w.PageControl->currentIndex(), 0);
}

// Both counts shrink to zero and then grow back to 6 by 2. The original values return instead of
// zeros.
TEST(MulLinRegWizardTest, ACountTypedSmallerAndBackKeepsTheData) {
  TfrmMulLinRegWiz w;
  TQrmMulLinReg& reg = *w.QrmMulLinReg;
  reg.A().Size(6, 2, false);
  reg.Y().Size(6, false);
  for (int i = 0; i < 6; ++i) {
    reg.A()(i, 0) = i + 1;
    reg.A()(i, 1) = 10 * i;
    reg.Y()[i] = 100 + i;
  }
  Show(w);
  // Rows go to 0 first and columns after, so A passes through 0 by 2 and then 0 by 0.
  Type(w.Edit1, "0");
  Type(w.Edit2, "0");
  ASSERT_EQ(reg.A().Rows(), 0);
  ASSERT_EQ(reg.Y().Length(), 0);
  // Rows come back first, which passes through 6 by 0; the second step still restores the full 6
  // by 2 block.
  Type(w.Edit1, "6");
  Type(w.Edit2, "2");
  ASSERT_EQ(reg.A().Rows(), 6);
  ASSERT_EQ(reg.A().Cols(), 2);
  ASSERT_EQ(reg.Y().Length(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(reg.A()(i, 0), i + 1);
    EXPECT_EQ(reg.A()(i, 1), 10 * i);
    EXPECT_EQ(reg.Y()[i], 100 + i);
  }
  EXPECT_TRUE(w.btnNext->isEnabled());
}

// The check boxes write straight to the component: the RemoveInt click clears Constant and the
// UseWeights click sets it.
TEST(MulLinRegWizardTest, SettingsBoxesSetTheComponent) {
  TfrmMulLinRegWiz w;
  LoadStackLoss(*w.QrmMulLinReg);
  Show(w);
  w.ChkBoxRemoveInt->click();
  EXPECT_FALSE(w.QrmMulLinReg->Constant());
  w.ChkBoxUseWeights->click();
  EXPECT_TRUE(w.QrmMulLinReg->UseWeights());
  // The format applies while it is still being typed, unlike the counts.
  Type(w.Edit4, "0.00", false);
  EXPECT_EQ(w.FmtString(), "0.00");
}

TEST(MulLinRegWizardTest, EditButtonsOpenTheValueEditorModally) {
  testing::TTempSettings settings;
  TfrmMulLinRegWiz w;
  LoadStackLoss(*w.QrmMulLinReg);
  Show(w);
  QStringList titles;
  // Finds each visible TOrbanumEditForm among the top-level widgets, records its title and closes
  // it.
  auto closeEditor = [&titles] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TOrbanumEditForm*>(top); f && f->isVisible()) {
        titles << f->windowTitle();
        f->close();
      }
  };
  for (QPushButton* b : {w.BitBtnA, w.BitBtnY, w.BitBtnW}) {
    // A zero-delay timer fires only when an event loop runs. Here that loop is the editor's modal
    // loop started by the click, so the click returns only after the editor has been found and
    // closed.
    QTimer::singleShot(0, closeEditor);
    b->click();
  }
  // One editor per button, titled in button order: A, then Y, then W.
  EXPECT_EQ(titles, (QStringList{"Independent variables", "Dependent variable", "Weights"}));
  // Closing the editors unchanged leaves the row count at 21 and Y's length with it.
  EXPECT_EQ(w.Edit1->text(), "21");
  EXPECT_EQ(w.QrmMulLinReg->Y().Length(), 21);
}

TEST(MulLinRegWizardTest, WalkThroughReportAndCharts) {
  TfrmMulLinRegWiz w;
  // A fixed size gives the snapshots and the pixel checks on the axes a known plot area.
  w.resize(760, 560);
  LoadStackLoss(*w.QrmMulLinReg);
  Show(w);
  Snapshot(w, "wizard_mlr_0_input");

  // Next on page 0 goes to the report options, and Next's caption becomes "&Calculate".
  w.btnNext->click();
  EXPECT_EQ(w.PageControl->currentWidget(), w.tsReportConfig);
  EXPECT_EQ(w.lblHeader->text(), "Step 2 : Define regression reports");
  EXPECT_EQ(w.btnNext->text(), "&Calculate");
  EXPECT_TRUE(w.btnBack->isEnabled());
  Snapshot(w, "wizard_mlr_1_options");

  // Calculate runs the fit and fills the read-only report, then moves to it.
  w.btnNext->click();
  EXPECT_EQ(w.PageControl->currentWidget(), w.tsTextReport);
  EXPECT_EQ(w.lblHeader->text(), "Regression results : text report");
  EXPECT_EQ(w.btnNext->text(), "Next >");
  EXPECT_TRUE(w.RichEdit->isEnabled());
  EXPECT_TRUE(w.RichEdit->isReadOnly());
  const QTextDocument& doc = *w.RichEdit->document();
  EXPECT_EQ(doc.firstBlock().text(), "Multiple linear regression");
  // Accepts bold set either on the block's char format or on its first fragment.
  EXPECT_TRUE(doc.firstBlock().charFormat().font().bold() ||
              doc.firstBlock().begin().fragment().charFormat().font().bold());
  // The coefficient lines carry seven even stops, at least TabWidth apart
  // (wider where a cell needs it).
  QTextBlock line = doc.begin();
  while (line.isValid() && !line.text().startsWith("Variable 1\t")) line = line.next();
  ASSERT_TRUE(line.isValid());
  // Seven stops: one for the row label and one for each of the six numbers.
  EXPECT_EQ(line.text(), "Variable 1\t0.7156\t0.1349\t5.3066\t0.0001\t0.4311\t1.0002");
  const QList<QTextOption::Tab> tabs = line.blockFormat().tabPositions();
  ASSERT_EQ(tabs.size(), 7);
  // The stops are evenly spaced from 0, with stop k at k times stop 1. With stop 1 at 70, stop 6
  // falls at 420.
  EXPECT_EQ(tabs[0].position, 0);
  EXPECT_GE(tabs[1].position, w.TabWidth());
  EXPECT_EQ(tabs[6].position, 6 * tabs[1].position);
  Snapshot(w, "wizard_mlr_2_report");
  SnapshotTall(w, "wizard_mlr_2_report_all");

  // The title and the left and bottom axis captions expected on one chart page.
  struct Expect {
    const char* title;
    const char* left;
    const char* bottom;
  };
  const Expect charts[4] = {{"Histogram of residuals", "Count", "Residuals"},
                            {"Residuals normal probability plot", "Expected normals", "Residuals"},
                            {"Residuals Serial Correlation", "Residuals", "Residuals Lagged Once"},
                            {"Residuals versus predicted values", "Residuals", "Predicted"}};
  TChart& chart = *w.Chart1;
  // Chart indices 3 to 6 follow the text report. Each one reuses tsChart and Chart1, and Next is
  // disabled only on chart 6.
  for (int n = 3; n <= 6; ++n) {
    SCOPED_TRACE(n);
    w.btnNext->click();
    EXPECT_EQ(w.PageControl->currentWidget(), w.tsChart);
    EXPECT_EQ(w.lblHeader->text(), "Regression results : Charts");
    EXPECT_EQ(w.ChartIndex(), n);
    EXPECT_EQ(w.btnNext->isEnabled(), n < 6);
    EXPECT_EQ(chart.Title().Text(), QStringList{charts[n - 3].title});
    EXPECT_EQ(chart.LeftAxis().Title().Caption(), charts[n - 3].left);
    EXPECT_EQ(chart.BottomAxis().Title().Caption(), charts[n - 3].bottom);
    // Each chart holds exactly one series, blue, whose parent is the form rather than the chart.
    ASSERT_EQ(chart.SeriesCount(), 1);
    TChartSeries* s = chart.Series(0);
    EXPECT_EQ(s->SeriesColor(), QColor(0, 0, 255));
    EXPECT_EQ(s->parent(), &w);
    // Drawing lays out the axes, so the pixel positions used below are computed.
    chart.Draw();
    Snapshot(w, ("wizard_mlr_3_chart" + std::to_string(n)).c_str());
    // Histogram: 10 bins whose counts add up to the 21 residuals, with the left axis fixed to
    // start at 0.
    if (n == 3) {
      EXPECT_NE(qobject_cast<THistogramSeries*>(s), nullptr);
      EXPECT_EQ(s->Count(), 10);
      EXPECT_FALSE(chart.LeftAxis().AutomaticMinimum());
      EXPECT_EQ(chart.LeftAxis().Minimum(), 0);
      double total = 0;
      for (int i = 0; i < s->Count(); ++i) total += s->YValues()[i];
      EXPECT_EQ(total, 21);
      // The tallest bar keeps clear of the top of the plot.
      TChartAxis& v = chart.LeftAxis();
      // The gap between the axis start and the tallest bar must be at least kValueRoom less one
      // pixel.
      EXPECT_GE(v.CalcPosValue(s->MaxYValue()) - v.IStartPos(), kValueRoom - 1);
    } else if (n == 4) {
      // Probability plot: circle pointers with one point per residual. The test requires only X0 <
      // X1 and Y0 < Y1.
      auto* p = qobject_cast<TStatProbSeries*>(s);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Pointer().Style(), psCircle);
      EXPECT_EQ(s->Count(), 21);
      EXPECT_LT(p->X0, p->X1);
      EXPECT_LT(p->Y0, p->Y1);
      EXPECT_TRUE(chart.LeftAxis().Automatic());
    } else {
      // Point charts. The serial-correlation plot has 20 points because 21 residuals give 20 pairs
      // with their lagged value; residuals against predicted values has all 21.
      auto* p = qobject_cast<TPointSeries*>(s);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(p->Pointer().InflateMargins());
      EXPECT_EQ(s->Count(), n == 5 ? 20 : 21);
      // The outermost points keep clear of the plot border.
      TChartAxis& h = chart.BottomAxis();
      TChartAxis& v = chart.LeftAxis();
      // Every extreme point must lie at least the pointer's horizontal size plus kPointerRoom
      // inside both ends of both axes.
      const double need = p->Pointer().HorizSize() + kPointerRoom;
      EXPECT_GE(h.CalcPosValue(s->MinXValue()) - h.IStartPos(), need);
      EXPECT_GE(h.IEndPos() - h.CalcPosValue(s->MaxXValue()), need);
      EXPECT_GE(v.CalcPosValue(s->MaxYValue()) - v.IStartPos(), need);
      EXPECT_GE(v.IEndPos() - v.CalcPosValue(s->MinYValue()), need);
    }
  }
  // Back steps from chart 6 to 5, 4 and 3, each with a title.
  for (int n = 5; n >= 3; --n) {
    w.btnBack->click();
    EXPECT_EQ(w.ChartIndex(), n);
    EXPECT_EQ(chart.Title().Text().value(0).isEmpty(), false);
  }
  EXPECT_EQ(chart.Title().Text(), QStringList{"Histogram of residuals"});
  // Back from chart 3 returns to the report, which is kept rather than rebuilt. Next then lands on
  // chart 3 again.
  w.btnBack->click();
  EXPECT_EQ(w.PageControl->currentWidget(), w.tsTextReport);
  EXPECT_EQ(w.lblHeader->text(), "Regression results : text report");
  EXPECT_EQ(doc.firstBlock().text(), "Multiple linear regression");  // kept, not rebuilt
  w.btnNext->click();
  EXPECT_EQ(w.ChartIndex(), 3);

  // Back to the options, every section off: the title and two empty lines.
  w.btnBack->click();
  w.btnBack->click();
  for (QCheckBox* c : {w.ChkBoxRegCoeff, w.ChkBoxRegStats, w.ChkBoxRes, w.ChkBoxDescStat,
                       w.ChkBoxCorr, w.ChkBoxSerCorr})
    c->setChecked(false);
  // Calculating with every section unchecked leaves only the heading followed by two newlines.
  w.btnNext->click();
  EXPECT_EQ(w.RichEdit->toPlainText(), "Multiple linear regression\n\n");
}

// The fit throws, and the wizard must stay on the options page with exactly one message reaching
// the presenter.
TEST(MulLinRegWizardTest, AFailedFitStaysOnTheOptionsPage) {
  RecordedErrors errors;
  TfrmMulLinRegWiz w;
  // Complex data: the fit refuses them.
  LoadStackLoss(*w.QrmMulLinReg);
  w.QrmMulLinReg->Y().SetComplex(true);
  // Resetting the length keeps Y at 21 entries, so page 0 still allows Next.
  w.QrmMulLinReg->Y().SetLength(21);
  Show(w);
  ASSERT_TRUE(w.btnNext->isEnabled());
  // The first Next reaches the options; the second tries to calculate and fails.
  w.btnNext->click();
  w.btnNext->click();
  EXPECT_EQ(errors.messages.size(), 1);
  EXPECT_EQ(w.PageControl->currentWidget(), w.tsReportConfig);
  EXPECT_EQ(w.lblHeader->text(), "Step 2 : Define regression reports");
}

// With 0 by 3 data the counts show, the format is at its default and the mode box offers two
// entries. Next stays disabled, and clicking it leaves page 0.
TEST(PCAWizardTest, NoRowsKeepNextDisabled) {
  TfrmPCAWiz w;
  w.QrmPCA->Data().Size(0, 3, false);
  Show(w);
  EXPECT_EQ(w.windowTitle(), "frmPCAWiz");
  EXPECT_EQ(w.lblHeader->text(), "Step 1 : Define data");
  EXPECT_EQ(w.EditCols->text(), "3");
  EXPECT_EQ(w.EditRows->text(), "0");
  EXPECT_EQ(w.EditFmtString->text(), "0.0000");
  EXPECT_EQ(w.CBoxPCAMode->currentIndex(), 0);
  EXPECT_EQ(w.CBoxPCAMode->count(), 2);
  EXPECT_EQ(w.CBoxPCAMode->itemText(1), "Variance-covariance matrix");
  EXPECT_FALSE(w.btnNext->isEnabled());
  w.btnNext->click();
  EXPECT_EQ(w.PageControl->currentIndex(), 0);
  // Five rows are enough to enable Next. Invalid column text brings back "3".
  Type(w.EditRows, "5");
  EXPECT_EQ(w.QrmPCA->Data().Rows(), 5);
  EXPECT_TRUE(w.btnNext->isEnabled());
  Type(w.EditCols, "x");
  EXPECT_EQ(w.EditCols->text(), "3");
}

// The stack-loss data are 21 by 4. An unfinished "2" changes nothing; growing to 30 by 25 keeps
// the original cells (d(0, 0) stays 80 and d(20, 3) stays 15), and new cells are zero.
TEST(PCAWizardTest, CountsKeepTheOverlappingBlock) {
  TfrmPCAWiz w;
  LoadStackLoss(w.QrmPCA->Data());
  Show(w);
  Type(w.EditCols, "2", false);
  EXPECT_EQ(w.QrmPCA->Data().Cols(), 4);
  Type(w.EditCols, "25");
  Type(w.EditRows, "30");
  const TQrm& d = w.QrmPCA->Data();
  ASSERT_EQ(d.Rows(), 30);
  ASSERT_EQ(d.Cols(), 25);
  EXPECT_EQ(d(20, 3), 15);
  EXPECT_EQ(d(0, 0), 80);
  EXPECT_EQ(d(29, 24), 0);
}

// A count typed smaller and then back again gives the data as they were;
// data that took another shape meanwhile are new data, and nothing of the
// old comes back.
TEST(PCAWizardTest, ACountTypedSmallerAndBackKeepsTheData) {
  TfrmPCAWiz w;
  LoadStackLoss(w.QrmPCA->Data());
  // An independent copy of the data taken before any edit, used to compare against later.
  TQrm original;
  original.Assign(w.QrmPCA->Data());
  Show(w);
  // Zero rows empties the matrix. Returning to 21 rows, then 1 column and back to 4, restores
  // every one of the 21 by 4 cells.
  Type(w.EditRows, "0");
  EXPECT_EQ(w.QrmPCA->Data().Rows(), 0);
  Type(w.EditRows, "21");
  Type(w.EditCols, "1");
  Type(w.EditCols, "4");
  // d refers to the component's live matrix, so each later check sees every resize.
  const TQrm& d = w.QrmPCA->Data();
  ASSERT_EQ(d.Rows(), 21);
  ASSERT_EQ(d.Cols(), 4);
  for (int r = 0; r < 21; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(d(r, c), original(r, c)) << r << "," << c;
  // Values set meanwhile win over kept ones.
  Type(w.EditRows, "2");
  w.QrmPCA->Data()(1, 0) = -5;
  Type(w.EditRows, "3");
  EXPECT_EQ(d(1, 0), -5);
  EXPECT_EQ(d(2, 0), original(2, 0));
  // New data of another shape: what was kept of the old is forgotten.
  w.QrmPCA->Data().Size(1, 4, false);
  w.QrmPCA->Data().SetVal(7);
  w.EditRows->setText("1");
  Type(w.EditRows, "3");
  EXPECT_EQ(d(0, 0), 7);
  EXPECT_EQ(d(2, 0), 0);
}

TEST(PCAWizardTest, WalkThroughReportAndCharts) {
  TfrmPCAWiz w;
  w.resize(760, 560);
  LoadStackLoss(w.QrmPCA->Data());
  Show(w);
  Snapshot(w, "wizard_pca_0_input");
  // The covariance matrix, chosen by the user.
  w.CBoxPCAMode->setCurrentIndex(1);
  emit w.CBoxPCAMode->activated(1);
  EXPECT_EQ(w.QrmPCA->PCAMode(), PCACovMat);
  // With the unfinished "0.00", every number in the report below is written with two decimals.
  Type(w.EditFmtString, "0.00", false);

  w.btnNext->click();
  EXPECT_EQ(w.lblHeader->text(), "Step 2 : Define PCA reports");
  EXPECT_EQ(w.btnNext->text(), "&Calculate");
  Snapshot(w, "wizard_pca_1_options");
  w.btnNext->click();
  EXPECT_EQ(w.lblHeader->text(), "PCA : text reports");
  const QString text = w.RichEdit->toPlainText();
  // The heading is followed by three newlines.
  EXPECT_TRUE(text.startsWith("Principal Components Analysis\n\n\n"));
  EXPECT_TRUE(text.contains("\nCovariance matrix\n84.06\t22.66\t24.57\t85.76\n"));
  // R: prcomp(stackloss)$sdev^2 and their percentages.
  EXPECT_TRUE(text.contains("\n0\t194.11\t85.80\n"));
  Snapshot(w, "wizard_pca_2_report");
  SnapshotTall(w, "wizard_pca_2_report_all");

  // Chart index 3 is the first chart page; the text report is page index 2.
  TChart& chart = *w.Chart;
  w.btnNext->click();
  EXPECT_EQ(w.lblHeader->text(), "PCA : Charts");
  EXPECT_EQ(w.ChartIndex(), 3);
  EXPECT_EQ(chart.Title().Text(), QStringList{"Box plot"});
  EXPECT_FALSE(chart.Legend().Visible());
  EXPECT_EQ(chart.LeftAxis().Title().Caption(), "Values");
  EXPECT_EQ(chart.BottomAxis().Title().Caption(), "Group (Column)");
  // One box series per data column, parented to the chart. Series i is titled "Column" plus
  // CountText(i), sits at position i and holds all 21 values.
  ASSERT_EQ(chart.SeriesCount(), 4);
  for (int i = 0; i < 4; ++i) {
    auto* box = qobject_cast<TBoxSeries*>(chart.Series(i));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Title(), "Column" + CountText(i));
    EXPECT_EQ(box->Position(), i);
    EXPECT_EQ(box->Count(), 21);
    EXPECT_EQ(box->parent(), &chart);
    EXPECT_EQ(box->SeriesColor(), QColor(255, 0, 0));
    EXPECT_EQ(box->Pointer().Brush().Color(), QColor(255, 255, 0));
  }
  // Column 3 (stack.loss): median 15, R's quantile type 5 quartiles 11 and 19.
  EXPECT_EQ(qobject_cast<TBoxSeries*>(chart.Series(3))->Statistics().Median, 15);
  // Drawing computes the ticks; every tick on the bottom axis must be a whole number, and there
  // must be at least one.
  chart.Draw();
  // Column numbers: whole ticks only.
  for (double t : chart.BottomAxis().TickValues()) EXPECT_EQ(t, std::floor(t)) << t;
  EXPECT_FALSE(chart.BottomAxis().TickValues().isEmpty());
  Snapshot(w, "wizard_pca_3_chart3");

  // The scree plot is the last chart, so Next is disabled and the left axis is fixed to run from 0
  // to 100.
  w.btnNext->click();
  EXPECT_EQ(w.ChartIndex(), 4);
  EXPECT_FALSE(w.btnNext->isEnabled());
  EXPECT_EQ(chart.Title().Text(), QStringList{"Scree plot"});
  EXPECT_TRUE(chart.Legend().Visible());
  EXPECT_FALSE(chart.LeftAxis().Automatic());
  EXPECT_EQ(chart.LeftAxis().Minimum(), 0);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 100);
  ASSERT_EQ(chart.SeriesCount(), 2);
  EXPECT_NE(qobject_cast<TBarSeries*>(chart.Series(0)), nullptr);
  auto* line = qobject_cast<TLineSeries*>(chart.Series(1));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(chart.Series(0)->Title(), "Eigenvalue");
  EXPECT_EQ(line->Title(), "Cumulative value");
  EXPECT_EQ(line->LinePen().Width(), 2);
  ASSERT_EQ(line->Count(), 4);
  EXPECT_NEAR(line->YValues()[3], 100, 1e-9);
  // The first bar, about 85.80 percent, matches the "85.80" printed in the report.
  EXPECT_NEAR(chart.Series(0)->YValues()[0], 85.8046741279, 1e-8);
  chart.Draw();
  for (double t : chart.BottomAxis().TickValues()) EXPECT_EQ(t, std::floor(t)) << t;
  Snapshot(w, "wizard_pca_3_chart4");

  // Back goes from the scree plot to the box plot, and then to the report.
  w.btnBack->click();
  EXPECT_EQ(chart.Title().Text(), QStringList{"Box plot"});
  w.btnBack->click();
  EXPECT_EQ(w.lblHeader->text(), "PCA : text reports");
  EXPECT_EQ(w.PageControl->currentWidget(), w.tsTextReport);
}

// The user's sequence that once broke the next valid computation: a PCA of
// zeros says why it has no components, and the regression wizard and the
// regression component that follow compute as if it had never run.
TEST(PCAWizardTest, UndefinedComponentsSayWhyAndSpoilNothingAfter) {
  RecordedErrors errors;
  {
    TfrmPCAWiz w;
    // A 60 by 4 matrix of zeros makes every column constant.
    w.QrmPCA->Data().Size(60, 4, false);
    w.QrmPCA->Data().SetZero();
    Show(w);
    w.btnNext->click();
    w.btnNext->click();
    EXPECT_EQ(w.lblHeader->text(), "PCA : text reports");
    const QString text = w.RichEdit->toPlainText();
    EXPECT_TRUE(
        text.contains("\nThe principal components are undefined: column 0 is constant, so "
                      "its correlations are undefined\n"))
        << text.toStdString();
    // No line with this test-statistic text appears for the undefined case.
    EXPECT_FALSE(text.contains("Barlett test (Alpha = 0.05 ) = 4"));
    EXPECT_TRUE(text.contains("\nEigenvalues\nundefined: "));
  }
  // A fresh regression wizard must still reach its report.
  TfrmMulLinRegWiz r;
  LoadStackLoss(*r.QrmMulLinReg);
  Show(r);
  r.btnNext->click();
  r.btnNext->click();
  EXPECT_EQ(r.lblHeader->text(), "Regression results : text report");
  // A standalone component with the same data must give 4 coefficients, with the intercept near
  // -39.9197.
  TQrmMulLinReg reg;
  LoadStackLoss(reg);
  reg.Recalc();
  // lm(stack.loss ~ ., stackloss): intercept -39.9197.
  ASSERT_EQ(reg.RegressResult().B().Length(), 4);
  EXPECT_NEAR(reg.RegressResult().B()[0], -39.9196744, 1e-6);
  // Nothing reached the presenter during the whole sequence, the PCA of zeros included.
  EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("; ").toStdString();
}

// Embedded in a parent, the wizard is a child rather than a window, with Cancel hidden.
TEST(PCAWizardTest, EmbeddedInAPageTheFirstShowRunsOnce) {
  QWidget page;
  page.resize(700, 500);
  // The wizard is a child of page and is destroyed with it.
  auto* w = new TfrmPCAWiz(&page);
  w->btnCancel->hide();
  LoadStackLoss(w->QrmPCA->Data());
  Show(page);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->isWindow());
  w->btnNext->click();
  w->btnNext->click();
  ASSERT_EQ(w->PageControl->currentIndex(), 2);
  // Hidden and shown again (a tab switch of the main window): still there.
  page.hide();
  // The wizard is still on the report after the parent is shown again, so the first-show step is
  // not repeated.
  Show(page);
  EXPECT_EQ(w->PageControl->currentIndex(), 2);
  EXPECT_EQ(w->lblHeader->text(), "PCA : text reports");
}

}  // namespace
}  // namespace orb
