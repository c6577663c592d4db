/*
 * Builds the chart editor. Its tabs cover titles and legend, axes, series, tools and export, and
 * each control writes straight into the chart from a lambda. chart_ is a QPointer, so handlers
 * that check it do nothing once the chart is gone. The filling_ flag marks refreshes from the
 * model (ShowAxis, FillSeries, FillTools), so signals raised by setting control values are not
 * written back. The free functions run the chart, series and tool editors as stack-allocated modal
 * dialogs.
 */
#include "components/chart/ChartEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/ModalDialogs.h"
#include "components/chart/ChartButtons.h"
#include "components/chart/ChartGallery.h"
#include "components/chart/detail/ChartEditorControls.h"
#include "numeric/NumberText.h"

namespace orb {

using detail::CloseButton;
using detail::Num;
using detail::ReadNum;
using detail::SeriesName;

namespace {

// A page of a list on the left and a column of buttons on the right.
void ListWithButtons(QWidget* page, QListWidget* list, std::initializer_list<QWidget*> buttons) {
  // The list takes the spare width (stretch 1). The trailing stretch keeps the buttons packed at
  // the top of their column.
  auto* side = new QVBoxLayout;
  for (QWidget* w : buttons) side->addWidget(w);
  side->addStretch();
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(list, 1);
  layout->addLayout(side);
}

// Refills a list of checkable entries, keeping the current row where it can.
void FillChecks(QListWidget* list, const std::vector<std::pair<QString, bool>>& entries) {
  // The row is clamped into the new list. For example, row 3 of a list that shrinks to 3 entries
  // becomes row 2, a previous row of -1 becomes 0, and an empty list gets -1, meaning no
  // selection.
  const int row = list->currentRow();
  list->clear();
  for (const auto& [text, checked] : entries) {
    auto* item = new QListWidgetItem(text, list);
    // Items are made checkable so a user toggle raises QListWidget::itemChanged, which the series
    // and tools pages handle.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  list->setCurrentRow(std::min(std::max(row, 0), list->count() - 1));
}

}  // namespace

// An automatic end is formatted with the axis labels' value format through FormatSample; a fixed
// end is written by Num.
QString AxisLimitText(const TChartAxis& axis, double value) {
  if (axis.Automatic())
    return QString::fromStdString(FormatSample(axis.Labels().ValueFormat(), value));
  return Num(value);
}

QString AxisName(const TChart& chart, int index) {
  static const char* names[] = {"Bottom Axis", "Top Axis", "Left Axis", "Right Axis", "Depth Axis"};
  // Indexes from akBottom up to just below akCustom read the names table directly. Custom axes are
  // numbered from 0, so index akCustom gives "Custom 0"; any other index yields an empty string.
  if (index >= akBottom && index < akCustom) return QString::fromLatin1(names[index]);
  if (index >= akCustom && index < chart.AxisCount())
    return QStringLiteral("Custom %1").arg(index - akCustom);
  return {};
}

// ---- chart editor

TChartEditor::TChartEditor(TChart* chart, QWidget* parent) : QDialog(parent), chart_(chart) {
  setWindowTitle(tr("Editing chart"));
  tabs_ = new QTabWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(CloseButton(this));
  // With no chart the dialog keeps only its empty tabs and the close button, because every page
  // builder dereferences chart_.
  if (!chart) return;
  tabs_->addTab(ChartPage(), tr("Chart"));
  tabs_->addTab(AxesPage(), tr("Axes"));
  tabs_->addTab(SeriesPage(), tr("Series"));
  tabs_->addTab(ToolsPage(), tr("Tools"));
  tabs_->addTab(ExportPage(), tr("Export"));
  resize(520, 440);
}

QWidget* TChartEditor::ChartPage() {
  auto* page = new QWidget(tabs_);
  auto* form = new QFormLayout(page);
  // One multi-line edit per title: the title's lines are joined with newlines and split back on
  // every change. The title is captured by pointer because the handler outlives this call.
  auto block = [&](TChartTitle& t, const char* name, const QString& caption) {
    auto* edit = new QPlainTextEdit(t.Text().join('\n'), page);
    edit->setObjectName(name);
    edit->setMaximumHeight(56);
    TChartTitle* target = &t;
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, target] {
      if (chart_) target->SetText(edit->toPlainText().split('\n'));
    });
    form->addRow(caption, edit);
  };
  block(chart_->Title(), "EditTitle", tr("Title:"));
  block(chart_->SubTitle(), "EditSubTitle", tr("Subtitle:"));
  block(chart_->Foot(), "EditFoot", tr("Foot:"));
  auto* legend = new QCheckBox(tr("Legend visible"), page);
  legend->setObjectName("CheckLegend");
  legend->setChecked(chart_->Legend().Visible());
  connect(legend, &QCheckBox::toggled, this, [this](bool b) {
    if (chart_) chart_->Legend().SetVisible(b);
  });
  // The combo rows are cast to and from TLegendAlignment, so their order has to follow that enum.
  auto* where = new QComboBox(page);
  where->setObjectName("ComboLegendPosition");
  where->addItems({tr("Left"), tr("Right"), tr("Top"), tr("Bottom")});
  where->setCurrentIndex(chart_->Legend().Alignment());
  connect(where, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
    if (chart_) chart_->Legend().SetAlignment(static_cast<TLegendAlignment>(i));
  });
  auto* color = new TButtonColor(tr("Color..."), page);
  color->SetColor(chart_->Color());
  connect(color, &TButtonColor::ColorChanged, this, [this](const QColor& c) {
    if (chart_) chart_->SetColor(c);
  });
  auto* gradient = new QCheckBox(tr("Gradient"), page);
  gradient->setChecked(chart_->Gradient().Visible());
  connect(gradient, &QCheckBox::toggled, this, [this](bool b) {
    if (chart_) chart_->Gradient().SetVisible(b);
  });
  auto* start = new TButtonColor(tr("Start..."), page);
  start->SetColor(chart_->Gradient().StartColor());
  connect(start, &TButtonColor::ColorChanged, this, [this](const QColor& c) {
    if (chart_) chart_->Gradient().SetStartColor(c);
  });
  auto* end = new TButtonColor(tr("End..."), page);
  end->SetColor(chart_->Gradient().EndColor());
  connect(end, &TButtonColor::ColorChanged, this, [this](const QColor& c) {
    if (chart_) chart_->Gradient().SetEndColor(c);
  });
  auto* colors = new QHBoxLayout;
  colors->addWidget(color);
  colors->addWidget(gradient);
  colors->addWidget(start);
  colors->addWidget(end);
  form->addRow(legend, where);
  form->addRow(tr("Panel:"), colors);
  return page;
}

QWidget* TChartEditor::AxesPage() {
  auto* page = new QWidget(tabs_);
  auto* form = new QFormLayout(page);
  axisCombo_ = new QComboBox(page);
  axisCombo_->setObjectName("ComboAxis");
  // Depth axes are skipped, so combo rows and axis indexes differ; each row keeps its axis index
  // as item data.
  for (int i = 0; i < chart_->AxisCount(); ++i)
    if (!chart_->Axis(i)->IsDepth()) axisCombo_->addItem(AxisName(*chart_, i), i);
  // Starts on the left axis. If that axis is missing, findData gives -1, no row is current, and
  // SelectedAxis returns null.
  axisCombo_->setCurrentIndex(axisCombo_->findData(static_cast<int>(akLeft)));
  axisVisible_ = new QCheckBox(tr("Visible"), page);
  axisTitle_ = new QLineEdit(page);
  axisTitle_->setObjectName("EditAxisTitle");
  axisAuto_ = new QCheckBox(tr("Automatic"), page);
  axisAuto_->setObjectName("CheckAutomatic");
  axisMin_ = new QLineEdit(page);
  axisMin_->setObjectName("EditMinimum");
  axisMax_ = new QLineEdit(page);
  axisMax_->setObjectName("EditMaximum");
  axisIncrement_ = new QLineEdit(page);
  axisIncrement_->setObjectName("EditIncrement");
  axisLog_ = new QCheckBox(tr("Logarithmic"), page);
  axisLog_->setObjectName("CheckLogarithmic");
  axisInverted_ = new QCheckBox(tr("Inverted"), page);
  axisGrid_ = new QCheckBox(tr("Grid"), page);
  axisLabels_ = new QCheckBox(tr("Labels"), page);
  axisFormat_ = new QLineEdit(page);
  form->addRow(tr("Axis:"), axisCombo_);
  form->addRow(axisVisible_);
  form->addRow(tr("Title:"), axisTitle_);
  form->addRow(axisAuto_);
  form->addRow(tr("Minimum:"), axisMin_);
  form->addRow(tr("Maximum:"), axisMax_);
  form->addRow(tr("Increment:"), axisIncrement_);
  form->addRow(axisLog_);
  form->addRow(axisInverted_);
  form->addRow(axisGrid_);
  form->addRow(axisLabels_);
  form->addRow(tr("Label format:"), axisFormat_);

  connect(axisCombo_, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &TChartEditor::ShowAxis);
  // Wraps an action so it runs only when an axis is selected and ShowAxis is not refilling the
  // controls; otherwise setChecked and setText during a refill would write the values straight
  // back.
  auto onAxis = [this](auto fn) {
    return [this, fn] {
      if (TChartAxis* a = SelectedAxis(); a && !filling_) fn(*a);
    };
  };
  connect(axisVisible_, &QCheckBox::toggled, this,
          onAxis([this](TChartAxis& a) { a.SetVisible(axisVisible_->isChecked()); }));
  connect(axisTitle_, &QLineEdit::textChanged, this,
          onAxis([this](TChartAxis& a) { a.Title().SetCaption(axisTitle_->text()); }));
  // Unchecking Automatic pins the current ends through SetMinMax. ShowAxis then re-enables the end
  // fields and shows the ends as plain numbers; the refill raises no nested writes because
  // filling_ is set.
  connect(axisAuto_, &QCheckBox::toggled, this, onAxis([this](TChartAxis& a) {
            if (axisAuto_->isChecked()) {
              a.SetAutomatic(true);
            } else {
              a.SetMinMax(a.Minimum(), a.Maximum());
            }
            ShowAxis();
          }));
  // Both fields must parse and minimum must be below maximum, otherwise the edit is ignored. For
  // example, minimum 10 with maximum 5 changes nothing. textEdited fires only for user typing, not
  // for ShowAxis's setText.
  auto ends = onAxis([this](TChartAxis& a) {
    double lo, hi;
    if (ReadNum(axisMin_, lo) && ReadNum(axisMax_, hi) && lo < hi) a.SetMinMax(lo, hi);
  });
  connect(axisMin_, &QLineEdit::textEdited, this, ends);
  connect(axisMax_, &QLineEdit::textEdited, this, ends);
  connect(axisIncrement_, &QLineEdit::textEdited, this, onAxis([this](TChartAxis& a) {
            double v;
            // Negative increments are ignored; zero is accepted.
            if (ReadNum(axisIncrement_, v) && v >= 0) a.SetIncrement(v);
          }));
  connect(axisLog_, &QCheckBox::toggled, this,
          onAxis([this](TChartAxis& a) { a.SetLogarithmic(axisLog_->isChecked()); }));
  connect(axisInverted_, &QCheckBox::toggled, this,
          onAxis([this](TChartAxis& a) { a.SetInverted(axisInverted_->isChecked()); }));
  connect(axisGrid_, &QCheckBox::toggled, this,
          onAxis([this](TChartAxis& a) { a.Grid().SetVisible(axisGrid_->isChecked()); }));
  connect(axisLabels_, &QCheckBox::toggled, this,
          onAxis([this](TChartAxis& a) { a.Labels().SetVisible(axisLabels_->isChecked()); }));
  connect(axisFormat_, &QLineEdit::textEdited, this, onAxis([this](TChartAxis& a) {
            a.Labels().SetValueFormat(axisFormat_->text().toStdString());
          }));
  ShowAxis();
  return page;
}

TChartAxis* TChartEditor::SelectedAxis() const {
  if (!chart_ || !axisCombo_ || axisCombo_->currentIndex() < 0) return nullptr;
  // The combo's item data is the chart's axis index, not the row.
  return chart_->Axis(axisCombo_->currentData().toInt());
}

void TChartEditor::ShowAxis() {
  TChartAxis* a = SelectedAxis();
  if (!a) return;
  filling_ = true;
  axisVisible_->setChecked(a->Visible());
  axisTitle_->setText(a->Title().Caption());
  axisAuto_->setChecked(a->Automatic());
  // Automatic ends read as the axis labels do; fixed ones as typed.
  axisMin_->setText(AxisLimitText(*a, a->Minimum()));
  axisMax_->setText(AxisLimitText(*a, a->Maximum()));
  // End fields can be edited only for a fixed axis; automatic ends are for reading only.
  axisMin_->setEnabled(!a->Automatic());
  axisMax_->setEnabled(!a->Automatic());
  axisIncrement_->setText(Num(a->Increment()));
  axisLog_->setChecked(a->Logarithmic());
  axisInverted_->setChecked(a->Inverted());
  axisGrid_->setChecked(a->Grid().Visible());
  axisLabels_->setChecked(a->Labels().Visible());
  axisFormat_->setText(QString::fromStdString(a->Labels().ValueFormat()));
  filling_ = false;
}

QWidget* TChartEditor::SeriesPage() {
  auto* page = new QWidget(tabs_);
  seriesList_ = new QListWidget(page);
  seriesList_->setObjectName("ListSeries");
  auto button = [&](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, page);
    b->setObjectName(name);
    return b;
  };
  QPushButton* add = button(tr("Add..."), "ButtonAdd");
  QPushButton* remove = button(tr("Delete"), "ButtonDelete");
  QPushButton* title = button(tr("Title..."), "ButtonTitle");
  QPushButton* edit = button(tr("Edit..."), "ButtonEdit");
  QPushButton* up = button(tr("Up"), "ButtonUp");
  QPushButton* down = button(tr("Down"), "ButtonDown");
  auto* color = new TButtonColor(tr("Color..."), page);
  color->setObjectName("ButtonColor");
  // The list is filled in chart order, so an item's row is its series index. Check changes made by
  // FillChecks arrive here while filling_ is set and are skipped.
  connect(seriesList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (filling_ || !chart_) return;
    if (TChartSeries* s = chart_->Series(seriesList_->row(item)))
      s->SetActive(item->checkState() == Qt::Checked);
  });
  // The colour button follows the selection, showing the newly selected series' colour.
  connect(seriesList_, &QListWidget::currentRowChanged, this, [this, color] {
    if (TChartSeries* s = SelectedSeries()) color->SetColor(s->SeriesColor());
  });
  connect(color, &TButtonColor::ColorChanged, this, [this](const QColor& c) {
    if (TChartSeries* s = SelectedSeries()) s->SetSeriesColor(c);
  });
  connect(add, &QPushButton::clicked, this, [this] {
    TGalleryDialog gallery(this);
    // Nothing happens if the gallery was cancelled or the chart has gone meanwhile.
    if (ModalDialogs().ExecModal(gallery) != QDialog::Accepted || !chart_) return;
    if (!AddGallerySeries(*chart_, gallery.SelectedName())) return;
    FillSeries();
    // After the refill, the last row is selected.
    seriesList_->setCurrentRow(chart_->SeriesCount() - 1);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    TChartSeries* s = SelectedSeries();
    if (!s ||
        !ModalDialogs().Confirm(this, tr("Delete"), tr("Delete %1?").arg(SeriesName(chart_, s))))
      return;
    // After the user confirms, the series is deleted and the list rebuilt; FillChecks clamps the
    // current row.
    delete s;
    FillSeries();
  });
  connect(title, &QPushButton::clicked, this, [this] {
    TChartSeries* s = SelectedSeries();
    if (!s) return;
    QString t = s->Title();
    // InputQuery edits t in place; the title changes only when the query returns true.
    if (ModalDialogs().InputQuery(this, tr("Series title"), tr("Title:"), t)) s->SetTitle(t);
    FillSeries();
  });
  connect(edit, &QPushButton::clicked, this, [this] {
    if (TChartSeries* s = SelectedSeries()) EditSeries(this, s);
    FillSeries();
  });
  // Swaps the current series with its neighbour, then selects its new row so the selection follows
  // it. Row 0 moving up, or the last row moving down, fails the bounds check and does nothing.
  auto move = [this](int by) {
    const int row = seriesList_->currentRow();
    if (!chart_ || row < 0 || row + by < 0 || row + by >= chart_->SeriesCount()) return;
    chart_->ExchangeSeries(row, row + by);
    FillSeries();
    seriesList_->setCurrentRow(row + by);
  };
  connect(up, &QPushButton::clicked, this, [move] { move(-1); });
  connect(down, &QPushButton::clicked, this, [move] { move(+1); });
  ListWithButtons(page, seriesList_, {add, remove, title, edit, color, up, down});
  FillSeries();
  return page;
}

void TChartEditor::FillSeries() {
  if (!seriesList_ || !chart_) return;
  filling_ = true;
  std::vector<std::pair<QString, bool>> entries;
  // Entries are built in series index order, which the itemChanged handler relies on to map rows
  // back to series.
  for (int i = 0; i < chart_->SeriesCount(); ++i)
    entries.emplace_back(SeriesName(chart_, chart_->Series(i)), chart_->Series(i)->Active());
  FillChecks(seriesList_, entries);
  filling_ = false;
}

TChartSeries* TChartEditor::SelectedSeries() const {
  return chart_ && seriesList_ ? chart_->Series(seriesList_->currentRow()) : nullptr;
}

QWidget* TChartEditor::ToolsPage() {
  auto* page = new QWidget(tabs_);
  toolList_ = new QListWidget(page);
  toolList_->setObjectName("ListTools");
  auto* add = new QPushButton(tr("Add..."), page);
  auto* remove = new QPushButton(tr("Delete"), page);
  auto* edit = new QPushButton(tr("Edit..."), page);
  edit->setObjectName("ButtonEditTool");
  connect(toolList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (filling_ || !chart_) return;
    if (TChartTool* t = chart_->Tool(toolList_->row(item)))
      t->SetActive(item->checkState() == Qt::Checked);
  });
  connect(add, &QPushButton::clicked, this, [this] {
    QStringList names;
    for (const std::string& n : ToolGallery().Names()) names << QString::fromStdString(n);
    bool ok = false;
    const QString name =
        QInputDialog::getItem(this, tr("Add tool"), tr("Tool:"), names, 0, false, &ok);
    if (!ok || !chart_) return;
    // A name the gallery cannot create gives null and nothing is added. Otherwise ownership leaves
    // the unique_ptr through release() when the tool is handed to the chart.
    if (std::unique_ptr<TChartTool> t = ToolGallery().Create(name.toStdString(), chart_)) {
      chart_->AddTool(t.release());
      FillTools();
    }
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    // Deleting a null pointer does nothing, so Delete with no selection only refreshes the list.
    delete SelectedTool();
    FillTools();
  });
  connect(edit, &QPushButton::clicked, this, [this] {
    if (TChartTool* t = SelectedTool()) EditTool(this, t);
    FillTools();
  });
  ListWithButtons(page, toolList_, {add, remove, edit});
  FillTools();
  return page;
}

void TChartEditor::FillTools() {
  if (!toolList_ || !chart_) return;
  filling_ = true;
  std::vector<std::pair<QString, bool>> entries;
  for (int i = 0; i < chart_->ToolCount(); ++i)
    entries.emplace_back(chart_->Tool(i)->Description(), chart_->Tool(i)->Active());
  FillChecks(toolList_, entries);
  filling_ = false;
}

TChartTool* TChartEditor::SelectedTool() const {
  return chart_ && toolList_ ? chart_->Tool(toolList_->currentRow()) : nullptr;
}

QWidget* TChartEditor::ExportPage() {
  auto* page = new QWidget(tabs_);
  exportFormat_ = new QComboBox(page);
  exportFormat_->setObjectName("ComboFormat");
  exportFormat_->addItems({"PNG", "PDF"});
  exportWidth_ = new QSpinBox(page);
  exportHeight_ = new QSpinBox(page);
  // Both sizes are limited to 16–20000 pixels and start from the chart widget's size, with 16 as
  // the least.
  for (QSpinBox* s : {exportWidth_, exportHeight_}) s->setRange(16, 20000);
  exportWidth_->setValue(std::max(16, chart_->width()));
  exportHeight_->setValue(std::max(16, chart_->height()));
  auto* save = new QPushButton(tr("Save..."), page);
  save->setObjectName("ButtonSave");
  auto* copy = new QPushButton(tr("Copy to clipboard"), page);
  connect(save, &QPushButton::clicked, this, [this] {
    // Row 1 is PDF, following the item order set above.
    const bool pdf = exportFormat_->currentIndex() == 1;
    TFileDialogRequest request;
    request.Title = tr("Export chart");
    request.Filters = {pdf ? tr("PDF files (*.pdf)") : tr("PNG images (*.png)")};
    // The extension is added below; the question comes for the final name.
    request.ConfirmOverwrite = false;
    if (!ModalDialogs().SaveFileName(this, request)) return;
    QString name = request.FileName;
    // The extension is checked case-insensitively: "chart" becomes "chart.png" while "Chart.PNG"
    // is kept.
    if (!name.endsWith(pdf ? ".pdf" : ".png", Qt::CaseInsensitive)) name += pdf ? ".pdf" : ".png";
    if (!ConfirmReplace(this, name)) return;
    QString error;
    // The failure message gives the file name and, on the next line, the reason Export reported.
    if (!Export(name, exportWidth_->value(), exportHeight_->value(), &error))
      ModalDialogs().ShowError(this, tr("Could not write %1").arg(name) + "\n" + error);
  });
  connect(copy, &QPushButton::clicked, this, [this] {
    if (chart_) chart_->CopyToClipboard();
  });
  auto* form = new QFormLayout(page);
  form->addRow(tr("Format:"), exportFormat_);
  form->addRow(tr("Width:"), exportWidth_);
  form->addRow(tr("Height:"), exportHeight_);
  form->addRow(save);
  form->addRow(copy);
  return page;
}

bool TChartEditor::Export(const QString& fileName, int width, int height, QString* error) {
  if (!chart_) return false;
  // Any name not ending in .pdf is written as PNG, whatever its extension.
  if (fileName.endsWith(".pdf", Qt::CaseInsensitive))
    return chart_->SaveToPdf(fileName, width, height, error);
  return chart_->SaveToPng(fileName, width, height, error);
}

// ---- entry points

void EditChart(QWidget* parent, TChart* chart) {
  if (!chart) return;
  // The editor lives on the stack and is destroyed when ExecModal returns; edits have already gone
  // into the chart by then.
  TChartEditor editor(chart, parent);
  ModalDialogs().ExecModal(editor);
}

void EditSeries(QWidget* parent, TChartSeries* series) {
  if (!series) return;
  TSeriesEditor editor(series, parent);
  ModalDialogs().ExecModal(editor);
}

void EditTool(QWidget* parent, TChartTool* tool) {
  if (!tool) return;
  TToolEditor editor(tool, parent);
  ModalDialogs().ExecModal(editor);
}

}  // namespace orb
