// Galleries, editor pages looked up by name, the pen button, the chart and
// series editors and the tool bar.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "ChartTestSupport.h"
#include "components/chart/ChartButtons.h"
#include "components/chart/ChartEditor.h"
#include "components/chart/ChartGallery.h"
#include "components/chart/ChartToolBar.h"
#include "components/chart/StandardSeries.h"
#include "tests/support/ScriptedDialogs.h"

namespace orb {
namespace {

using testing::TabCaptions;

// A series and a tool of the system's kind, naming their editor pages.
class QualitySeries : public TLineSeries {
 public:
  using TLineSeries::TLineSeries;
  // The series editor looks up its page under this returned name, which the registration in
  // SeriesEditorUsesTheRegisteredPage uses as its key.
  std::string EditorClassName() const override { return "TTestSeriesEditor"; }
};

// The tool editor test registers a plain TChartEditorPage under the name returned here, so the
// editor for this tool gets a registered page instead of a standard one.
class LabelTool : public TChartAxisTool {
 public:
  using TChartAxisTool::TChartAxisTool;
  std::string EditorClassName() const override { return "TTestToolEditor"; }
  QString Description() const override { return "Test label"; }
};

// A page that asks its editor for the marker page, twice.
class TestPage : public TChartEditorPage {
 public:
  // The window title becomes the page's tab caption, which the series editor test expects as the
  // last tab.
  explicit TestPage(QWidget* parent) : TChartEditorPage(parent) { setWindowTitle("Test page"); }
  void SetEditedObject(QObject* edited) override {
    TChartEditorPage::SetEditedObject(edited);
    // Only a TLineSeries with a host gets the marker page; it is asked for twice, and the expected
    // tabs hold a single "Pointer", so a second request for the same pointer adds no tab.
    if (auto* s = qobject_cast<TLineSeries*>(edited); s && Host()) {
      Host()->AddPointerPage(s->Pointer(), "Pointer");
      Host()->AddPointerPage(s->Pointer(), "Pointer");
    }
  }
};

// Registration is checked for repeats, for the "Standard" page coming first, and for a custom page
// holding only the custom series.
TEST(ChartGallery, StandardAndSystemPages) {
  RegisterChartClasses();
  RegisterChartClasses();  // repeated registration changes nothing
  TSeriesGallery& g = SeriesGallery();
  g.Register<QualitySeries>("Testing", "Test Quality");
  const std::vector<std::string> pages = g.Pages();
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages.front(), "Standard");
  EXPECT_NE(std::find(pages.begin(), pages.end(), "Testing"), pages.end());
  EXPECT_EQ(g.Names("Testing"), std::vector<std::string>{"Test Quality"});
  EXPECT_EQ(g.PageOf("Test Quality"), "Testing");
  // Each built-in name must both create a series and be listed on the "Standard" page.
  for (const char* name :
       {"Line", "Fast Line", "Point", "Bar", "Histogram", "Box Plot", "Horiz. Box Plot"}) {
    std::unique_ptr<TChartSeries> s = g.Create(name, nullptr);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(g.PageOf(name), "Standard");
  }
  // The created series lives only until the end of this full expression, when its unique_ptr is
  // destroyed.
  EXPECT_NE(dynamic_cast<TFastLineSeries*>(g.Create("Fast Line", nullptr).get()), nullptr);
  QObject owner;
  // Ownership passes from the unique_ptr to the QObject parent, which deletes the series when
  // owner goes out of scope.
  TChartSeries* owned = g.Create("Test Quality", &owner).release();
  EXPECT_EQ(owned->parent(), &owner);
  EXPECT_EQ(owned->EditorClassName(), "TTestSeriesEditor");
  // After unregistering, the name is gone from the gallery and Create returns nullptr for it.
  g.Unregister("Test Quality");
  EXPECT_FALSE(g.Contains("Test Quality"));
  EXPECT_EQ(g.Create("Test Quality", nullptr), nullptr);
  EXPECT_TRUE(ToolGallery().Contains("Color Line"));
  EXPECT_NE(dynamic_cast<TColorLineTool*>(ToolGallery().Create("Color Line", nullptr).get()),
            nullptr);
}

TEST(ChartGallery, PreviewShowsSampleValues) {
  RegisterChartClasses();
  TGalleryDialog gallery;
  EXPECT_GE(gallery.Tabs()->count(), 1);
  EXPECT_EQ(gallery.Tabs()->tabText(0), "Standard");
  // Selecting a name rebuilds the preview with one series of that kind filled with 12 sample
  // values.
  gallery.Select("Bar");
  EXPECT_EQ(gallery.SelectedName(), "Bar");
  ASSERT_EQ(gallery.Preview()->SeriesCount(), 1);
  EXPECT_NE(qobject_cast<TBarSeries*>(gallery.Preview()->Series(0)), nullptr);
  EXPECT_EQ(gallery.Preview()->Series(0)->Count(), 12);
  // An unknown name empties the preview and clears the selection, leaving no stale series behind.
  gallery.Select("no such series");
  EXPECT_EQ(gallery.Preview()->SeriesCount(), 0);
  EXPECT_EQ(gallery.SelectedName(), "");
}

TEST(ChartEditorPages, SeriesEditorUsesTheRegisteredPage) {
  ChartEditorPages().Register<TestPage>("TTestSeriesEditor");
  TChart chart;
  auto* s = new QualitySeries(&chart);
  chart.AddSeries(s);
  // The editor is declared after the chart, so it is destroyed first while the series it edits
  // still exists.
  TSeriesEditor editor(s);
  ASSERT_NE(editor.Page(), nullptr);
  EXPECT_EQ(editor.Page()->EditedObject(), s);
  EXPECT_EQ(editor.Page()->Host(), static_cast<TChartEditorHost*>(&editor));
  // The registered page comes after the standard "Series" tab and after the "Pointer" tab that it
  // asked for.
  EXPECT_EQ(TabCaptions(editor.Tabs()), (QStringList{"Series", "Pointer", "Test page"}));
  // Index 1 is the "Pointer" tab, so the snapshot captures the page added through the host.
  editor.Tabs()->setCurrentIndex(1);
  testing::Snapshot(editor.grab().toImage(), "series_editor");

  // Without a registered page the standard pages of the kind are shown.
  auto* plain = new TLineSeries(&chart);
  chart.AddSeries(plain);
  TSeriesEditor standard(plain);
  EXPECT_EQ(standard.Page(), nullptr);
  // With no registered page, a line series gets "Format" and "Pointer"; the bar series below has
  // no "Pointer" tab.
  EXPECT_EQ(TabCaptions(standard.Tabs()), (QStringList{"Series", "Format", "Pointer"}));
  auto* bars = new TBarSeries(&chart);
  TSeriesEditor barEditor(bars);
  EXPECT_EQ(TabCaptions(barEditor.Tabs()), (QStringList{"Series", "Format"}));
}

TEST(ChartEditorPages, SeriesPagesEditTheSeries) {
  TChart chart;
  auto* s = new TLineSeries(&chart);
  chart.AddSeries(s);
  TSeriesEditor editor(s);
  // Each control writes to the series as soon as it changes, so every check follows its edit
  // directly, with no accept step.
  editor.findChild<QLineEdit*>("EditTitle")->setText("Fitted");
  EXPECT_EQ(s->Title(), "Fitted");
  editor.findChild<QCheckBox*>("CheckActive")->setChecked(false);
  EXPECT_FALSE(s->Active());
  editor.findChild<QCheckBox*>("CheckMarks")->setChecked(true);
  EXPECT_TRUE(s->Marks().Visible());
  editor.findChild<QCheckBox*>("CheckPointerVisible")->setChecked(true);
  EXPECT_TRUE(s->Pointer().Visible());
  QComboBox* style = editor.findChild<QComboBox*>("ComboPointerStyle");
  // The style is chosen by caption, so the combo's item order does not matter here.
  style->setCurrentIndex(style->findText("Diamond"));
  EXPECT_EQ(s->Pointer().Style(), psDiamond);
  editor.findChild<QSpinBox*>("EditPointerWidth")->setValue(7);
  // The width spin box sets the marker's horizontal size.
  EXPECT_EQ(s->Pointer().HorizSize(), 7);
  // The pen button must point at the series' own line pen, so edits through it reach the series.
  EXPECT_EQ(editor.findChild<TButtonPen*>("ButtonLinePen")->LinkedPen(), &s->LinePen());
}

TEST(ChartEditorPages, ToolEditorUsesTheRegisteredPage) {
  ChartEditorPages().Register<TChartEditorPage>("TTestToolEditor");
  TChart chart;
  auto* tool = new LabelTool(&chart);
  chart.AddTool(tool);
  TToolEditor editor(tool);
  ASSERT_NE(editor.Page(), nullptr);
  EXPECT_EQ(editor.Page()->EditedObject(), tool);
  // The tool editor shows two tabs when a registered page is present.
  EXPECT_EQ(editor.Tabs()->count(), 2);

  // The colour line's standard page: axis, value, pen.
  auto* line = new TColorLineTool(&chart);
  chart.AddTool(line);
  // The axis is set before the editor is built, so the combo starts at "Bottom Axis".
  line->SetAxis(&chart.BottomAxis());
  TToolEditor standard(line);
  EXPECT_EQ(standard.Page(), nullptr);
  QComboBox* axis = standard.findChild<QComboBox*>("ComboAxis");
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(axis->currentText(), "Bottom Axis");
  // Choosing another entry in the combo rebinds the tool to that axis at once.
  axis->setCurrentIndex(axis->findText("Left Axis"));
  EXPECT_EQ(line->Axis(), &chart.LeftAxis());
  standard.findChild<QLineEdit*>("EditValue")->setText("2.5");
  EXPECT_EQ(line->Value(), 2.5);
  standard.findChild<QLineEdit*>("EditValue")->setText("abc");
  EXPECT_EQ(line->Value(), 2.5);  // no number, no change
}

TEST(ChartButtons, PenButtonEditsTheSharedPen) {
  TChart chart;
  auto* s = new TLineSeries(&chart);
  chart.AddSeries(s);
  TButtonPen button("Line");
  // The button holds the pen by pointer and is enabled only while a pen is linked.
  button.LinkPen(&s->LinePen());
  EXPECT_TRUE(button.isEnabled());
  {
    // The dialog is scoped so that it is destroyed before the pen is checked; its edits reach the
    // pen at once.
    TPenDialog dialog(s->LinePen());
    dialog.EditWidth()->setValue(4);
    EXPECT_EQ(s->LinePen().Width(), 4);  // at once, before the dialog closes
    dialog.ComboStyle()->setCurrentIndex(dialog.ComboStyle()->findText("Dot"));
    EXPECT_EQ(s->LinePen().Style(), Qt::DotLine);
    dialog.CheckVisible()->setChecked(false);
    EXPECT_FALSE(s->LinePen().Visible());
    dialog.reject();  // Cancel puts the pen back
  }
  // Rejecting restored the pen's starting state: width 1, solid, visible.
  EXPECT_EQ(s->LinePen().Width(), 1);
  EXPECT_EQ(s->LinePen().Style(), Qt::SolidLine);
  EXPECT_TRUE(s->LinePen().Visible());
  {
    TPenDialog dialog(s->LinePen());
    dialog.EditWidth()->setValue(3);
    // Accepting keeps the width 3 set in the dialog after the dialog is gone.
    dialog.accept();
  }
  EXPECT_EQ(s->LinePen().Width(), 3);
  delete s;  // the button lets go of a pen that is gone
  EXPECT_EQ(button.LinkedPen(), nullptr);
  EXPECT_FALSE(button.isEnabled());
}

TEST(ChartEditorDialog, EditsChartAxesSeriesAndExports) {
  TChart chart;
  chart.resize(400, 300);
  auto* a = new TLineSeries(&chart);
  auto* b = new TPointSeries(&chart);
  a->SetTitle("A");
  a->SetY(std::vector<double>{1, 2, 3});
  chart.AddSeries(a);
  chart.AddSeries(b);
  TChartEditor editor(&chart);
  EXPECT_EQ(TabCaptions(editor.Tabs()),
            (QStringList{"Chart", "Axes", "Series", "Tools", "Export"}));

  // Each line of the plain text becomes one line of the chart title.
  editor.findChild<QPlainTextEdit*>("EditTitle")->setPlainText("First\nSecond");
  EXPECT_EQ(chart.Title().Text(), (QStringList{"First", "Second"}));
  editor.findChild<QCheckBox*>("CheckLegend")->setChecked(false);
  EXPECT_FALSE(chart.Legend().Visible());
  // The combo index is used as the legend alignment value, so the combo's items follow the enum's
  // order.
  editor.findChild<QComboBox*>("ComboLegendPosition")->setCurrentIndex(laBottom);
  EXPECT_EQ(chart.Legend().Alignment(), laBottom);

  ASSERT_EQ(editor.SeriesList()->count(), 2);
  EXPECT_EQ(editor.SeriesList()->item(0)->text(), "A");
  // The untitled second series is listed under the name "Series2".
  EXPECT_EQ(editor.SeriesList()->item(1)->text(), "Series2");
  // Unchecking a series in the list deactivates that series.
  editor.SeriesList()->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(b->Active());

  editor.Tabs()->setCurrentIndex(2);
  testing::Snapshot(editor.grab().toImage(), "editor_series");
  QComboBox* axes = editor.AxisCombo();
  EXPECT_EQ(axes->currentText(), "Left Axis");
  EXPECT_EQ(axes->count(), 4);  // the depth axis is not offered
  editor.findChild<QLineEdit*>("EditAxisTitle")->setText("Value");
  EXPECT_EQ(chart.LeftAxis().Title().Caption(), "Value");
  editor.findChild<QCheckBox*>("CheckAutomatic")->setChecked(false);
  EXPECT_FALSE(chart.LeftAxis().Automatic());
  QLineEdit* lo = editor.findChild<QLineEdit*>("EditMinimum");
  QLineEdit* hi = editor.findChild<QLineEdit*>("EditMaximum");
  lo->setText("-1,5");  // either decimal separator
  hi->setText("10");
  // QLineEdit::setText does not emit textEdited, so the signal is emitted here by hand; afterwards
  // both the minimum -1.5 and the maximum 10 hold, so the handler reads both fields.
  emit hi->textEdited(hi->text());
  EXPECT_EQ(chart.LeftAxis().Minimum(), -1.5);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 10);
  editor.findChild<QCheckBox*>("CheckLogarithmic")->setChecked(true);
  EXPECT_TRUE(chart.LeftAxis().Logarithmic());
  // Switching axes reloads the controls from the bottom axis, which is still automatic, without
  // writing them back to the left axis.
  axes->setCurrentIndex(axes->findText("Bottom Axis"));
  EXPECT_EQ(editor.SelectedAxis(), &chart.BottomAxis());
  EXPECT_TRUE(editor.findChild<QCheckBox*>("CheckAutomatic")->isChecked());
  EXPECT_TRUE(chart.LeftAxis().Logarithmic());  // showing another axis changed nothing
  editor.Tabs()->setCurrentIndex(1);
  testing::Snapshot(editor.grab().toImage(), "editor_axes");

  QTemporaryDir dir;
  // The format follows the extension: the PNG has exactly the requested 320 by 240 pixels, and the
  // PDF begins with its "%PDF" signature.
  ASSERT_TRUE(editor.Export(dir.filePath("c.png"), 320, 240));
  EXPECT_EQ(QImage(dir.filePath("c.png")).size(), QSize(320, 240));
  ASSERT_TRUE(editor.Export(dir.filePath("c.pdf"), 320, 240));
  QFile pdf(dir.filePath("c.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_EQ(pdf.read(4), "%PDF");
}

TEST(ChartToolBarTest, ButtonsDriveTheChart) {
  TChart chart;
  chart.resize(400, 300);
  // Fixing the range and drawing once lays out ChartRect before it is used for the zoom rectangle
  // below.
  chart.BottomAxis().SetMinMax(0, 10);
  chart.Draw();
  TChartToolBar bar(nullptr, &chart);
  // A tool bar bound to a chart enables every button; the unbound bar at the end has Edit
  // disabled.
  for (QToolButton* b : {bar.ButtonNormal(), bar.ButtonMove(), bar.ButtonUndoZoom(),
                         bar.ButtonEdit(), bar.ButtonPrint(), bar.ButtonCopy(), bar.ButtonSave()})
    EXPECT_TRUE(b->isEnabled());
  bar.ButtonMove()->click();
  EXPECT_EQ(chart.MouseMode(), cmMove);
  bar.ButtonNormal()->click();
  EXPECT_EQ(chart.MouseMode(), cmZoom);
  // Zooming into the lower right quarter of the plot area makes IsZoomed true, and Undo Zoom
  // resets it.
  chart.ZoomRect(QRect(chart.ChartRect().center(), chart.ChartRect().bottomRight()));
  EXPECT_TRUE(chart.IsZoomed());
  bar.ButtonUndoZoom()->click();
  EXPECT_FALSE(chart.IsZoomed());
  bar.ButtonPrint()->setVisible(false);  // as the wizards hide print and save
  bar.ButtonSave()->setVisible(false);
  EXPECT_TRUE(bar.ButtonPrint()->isHidden());
  TChartToolBar unbound;
  EXPECT_FALSE(unbound.ButtonEdit()->isEnabled());
}

TEST(ChartEditorDialog, AutomaticLimitsReadAsTheAxisLabels) {
  TChart chart;
  chart.resize(400, 300);
  auto* line = new TLineSeries(&chart);
  line->SetY(std::vector<double>{0.1, 12345.6789012});
  chart.AddSeries(line);
  // Rendering sets the automatic range, whose maximum is exactly the largest value with no room
  // added.
  testing::Render(chart);
  ASSERT_EQ(chart.LeftAxis().Maximum(), 12345.6789012);
  TChartEditor editor(&chart);
  QLineEdit* lo = editor.findChild<QLineEdit*>("EditMinimum");
  QLineEdit* hi = editor.findChild<QLineEdit*>("EditMaximum");
  // The labels' format "#,##0.###": grouped thousands, at most three decimals.
  EXPECT_EQ(lo->text(), "0.1");
  // 12345.6789012 with at most three decimals rounds to 12345.679 and is grouped as 12,345.679.
  EXPECT_EQ(hi->text(), "12,345.679");
  // Changing the format does not refresh the field; leaving the left axis and selecting it again
  // reloads it as 12345.7, with one decimal and no grouping.
  chart.LeftAxis().Labels().SetValueFormat("0.0");
  editor.AxisCombo()->setCurrentIndex(editor.AxisCombo()->findText("Bottom Axis"));
  editor.AxisCombo()->setCurrentIndex(editor.AxisCombo()->findText("Left Axis"));
  EXPECT_EQ(hi->text(), "12345.7");
  // Fixed ends keep every digit, so that what is shown is what is in force.
  editor.findChild<QCheckBox*>("CheckAutomatic")->setChecked(false);
  // Turning Automatic off shows the maximum with every digit, and the axis keeps its exact value.
  EXPECT_EQ(hi->text(), "12345.6789012");
  EXPECT_EQ(chart.LeftAxis().Maximum(), 12345.6789012);
}

TEST(ChartEditorPages, MarkerFillSwatchShowsTheMarkersColour) {
  TChart chart;
  auto* s = new TPointSeries(&chart);
  s->SetSeriesColor(Qt::green);
  chart.AddSeries(s);
  ASSERT_FALSE(s->Pointer().Brush().Color().isValid());  // fills with the series colour
  {
    // The first editor is scoped so that it is gone before the brush colour changes.
    TSeriesEditor editor(s);
    const auto* fill = editor.findChild<TButtonColor*>("ButtonPointerColor");
    ASSERT_NE(fill, nullptr);
    // With no brush colour of its own, the swatch shows the series colour green.
    EXPECT_EQ(fill->Color(), QColor(Qt::green));
  }
  s->Pointer().Brush().SetColor(Qt::blue);
  TSeriesEditor editor(s);
  EXPECT_EQ(editor.findChild<TButtonColor*>("ButtonPointerColor")->Color(), QColor(Qt::blue));
}

TEST(ChartGallery, SeriesAddedFromTheGalleryHasSampleValues) {
  RegisterChartClasses();
  TChart chart;
  // The gallery series is added to the chart with kGallerySampleCount values; an unknown name
  // returns nullptr and adds nothing.
  TChartSeries* bar = AddGallerySeries(chart, "Bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(chart.SeriesCount(), 1);
  EXPECT_EQ(chart.Series(0), bar);
  EXPECT_EQ(bar->Count(), kGallerySampleCount);
  EXPECT_EQ(AddGallerySeries(chart, "no such series"), nullptr);
  EXPECT_EQ(chart.SeriesCount(), 1);
}

TEST(ChartButtons, PenDialogKeepsItsButtonsOffTheEdges) {
  TChart chart;
  auto* s = new TLineSeries(&chart);
  chart.AddSeries(s);
  TPenDialog dialog(s->LinePen());
  // Showing the dialog and processing events lets the layout give the button box its geometry
  // before it is read.
  dialog.show();
  QCoreApplication::processEvents();
  const auto* box = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(box, nullptr);
  const QRect r = box->geometry();
  EXPECT_GE(r.left(), 6);
  EXPECT_GE(r.top(), 6);
  // QRect::right() is left plus width minus one, so a margin of 6 pixels on the right means
  // right() is at most width - 7; the bottom follows the same rule.
  EXPECT_LE(r.right(), dialog.width() - 7);
  EXPECT_LE(r.bottom(), dialog.height() - 7);
  testing::Snapshot(dialog.grab().toImage(), "pen_dialog");
}

TEST(ChartEditorDialog, QuestionsGoThroughTheReplaceableDialogs) {
  // For the scope's lifetime, questions go to scripted answers taken in queue order, and each
  // question asked is recorded.
  testing::TScriptedDialogsScope dialogs;
  TChart chart;
  chart.resize(300, 200);
  auto* a = new TLineSeries(&chart);
  a->SetTitle("A");
  auto* b = new TLineSeries(&chart);
  chart.AddSeries(a);
  chart.AddSeries(b);
  TChartEditor editor(&chart);
  // Selecting row 0 makes series A the target of the title and delete buttons.
  editor.SeriesList()->setCurrentRow(0);

  dialogs->Inputs.push_back(QString("Renamed"));
  editor.findChild<QPushButton*>("ButtonTitle")->click();
  ASSERT_EQ(dialogs->InputsAsked.size(), 1u);
  // The input is prefilled with the series' current title.
  EXPECT_EQ(dialogs->InputsPrefilled[0], "A");
  EXPECT_EQ(a->Title(), "Renamed");

  // Refusing the confirmation leaves both series in the chart.
  dialogs->Confirms.push_back(false);
  editor.findChild<QPushButton*>("ButtonDelete")->click();
  EXPECT_EQ(chart.SeriesCount(), 2);
  dialogs->Confirms.push_back(true);
  editor.findChild<QPushButton*>("ButtonDelete")->click();
  ASSERT_EQ(dialogs->ConfirmsAsked.size(), 2u);
  // The second confirmation names the series by its new title.
  EXPECT_EQ(dialogs->ConfirmsAsked[1].second, "Delete Renamed?");
  EXPECT_EQ(chart.SeriesCount(), 1);

  // Export: the extension is added to the chosen name, which is then
  // checked for an existing file.
  QTemporaryDir dir;
  // The scripted file answer names "chart" with no extension; the image is then expected at
  // chart.png.
  dialogs->Files.push_back(testing::TScriptedDialogs::FileAnswer{dir.filePath("chart"), 1});
  editor.findChild<QPushButton*>("ButtonSave")->click();
  EXPECT_EQ(QImage(dir.filePath("chart.png")).isNull(), false);
  dialogs->Files.push_back(testing::TScriptedDialogs::FileAnswer{dir.filePath("chart"), 1});
  dialogs->Confirms.push_back(false);  // do not replace it
  editor.findChild<QPushButton*>("ButtonSave")->click();
  // The third confirmation is the question about replacing the existing file.
  ASSERT_EQ(dialogs->ConfirmsAsked.size(), 3u);
  EXPECT_TRUE(dialogs->ConfirmsAsked[2].second.contains("chart.png already exists"));
  // Refusing to replace the file is not reported as an error.
  EXPECT_TRUE(dialogs->Errors.empty());
}

}  // namespace
}  // namespace orb
