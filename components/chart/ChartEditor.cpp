#include "components/chart/ChartEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/chart/ChartButtons.h"
#include "components/chart/ChartGallery.h"
#include "numeric/NumberText.h"

namespace orb {

namespace {

const std::pair<TSeriesPointerStyle, const char*> kPointerStyles[] = {
    {psRectangle, "Rectangle"}, {psCircle, "Circle"},
    {psTriangle, "Triangle"},   {psDownTriangle, "Down Triangle"},
    {psCross, "Cross"},         {psDiagCross, "Diagonal Cross"},
    {psStar, "Star"},           {psDiamond, "Diamond"},
    {psSmallDot, "Small Dot"},  {psNothing, "Nothing"}};

QString SeriesName(const TChart* chart, const TChartSeries* s) {
  if (!s->Title().isEmpty()) return s->Title();
  return QStringLiteral("Series%1").arg(chart ? chart->SeriesIndex(s) + 1 : 1);
}

QString Num(double v) { return QString::fromStdString(SampleToStr(v)); }

// A number typed into a field; false (nothing applied) for text that is none.
bool ReadNum(const QLineEdit* e, double& v) {
  return TryStrToVal(e->text().trimmed().toStdString(), v);
}

QDialogButtonBox* CloseButton(QDialog* d) {
  auto* b = new QDialogButtonBox(QDialogButtonBox::Close, d);
  QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::accept);
  return b;
}

// The axis choice of a tool page: every axis of the chart by name.
QComboBox* AxisChooser(TChartAxisTool& tool, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName("ComboAxis");
  if (TChart* c = tool.ParentChart())
    for (int i = 0; i < c->AxisCount(); ++i)
      if (!c->Axis(i)->IsDepth()) combo->addItem(AxisName(*c, i), i);
  combo->setCurrentIndex(combo->findData(tool.AxisIndex()));
  QObject::connect(
      combo, qOverload<int>(&QComboBox::currentIndexChanged), parent, [combo, t = &tool] {
        t->SetAxisIndex(combo->currentData().isValid() ? combo->currentData().toInt() : -1);
      });
  return combo;
}

// A page of a list on the left and a column of buttons on the right.
void ListWithButtons(QWidget* page, QListWidget* list, std::initializer_list<QWidget*> buttons) {
  auto* side = new QVBoxLayout;
  for (QWidget* w : buttons) side->addWidget(w);
  side->addStretch();
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(list, 1);
  layout->addLayout(side);
}

// Refills a list of checkable entries, keeping the current row where it can.
void FillChecks(QListWidget* list, const std::vector<std::pair<QString, bool>>& entries) {
  const int row = list->currentRow();
  list->clear();
  for (const auto& [text, checked] : entries) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  list->setCurrentRow(std::min(std::max(row, 0), list->count() - 1));
}

}  // namespace

QString AxisLimitText(const TChartAxis& axis, double value) {
  if (axis.Automatic())
    return QString::fromStdString(FormatSample(axis.Labels().ValueFormat(), value));
  return Num(value);
}

QString AxisName(const TChart& chart, int index) {
  static const char* names[] = {"Bottom Axis", "Top Axis", "Left Axis", "Right Axis", "Depth Axis"};
  if (index >= 0 && index < 5) return QString::fromLatin1(names[index]);
  if (index >= 5 && index < chart.AxisCount()) return QStringLiteral("Custom %1").arg(index - 5);
  return {};
}

// ---- registered pages

void TChartEditorPage::SetEditedObject(QObject* edited) {
  edited_ = edited;
  Refill();
}

void TChartEditorPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refill();
}

void TChartEditorPage::Refill() {
  const QScopedValueRollback<bool> filling(filling_, true);
  Fill();
}

// ---- pointer page

TPointerPage::TPointerPage(TSeriesPointer& p, QWidget* parent) : QWidget(parent), pointer_(&p) {
  auto* visible = new QCheckBox(tr("Visible"), this);
  visible->setObjectName("CheckPointerVisible");
  visible->setChecked(p.Visible());
  auto* style = new QComboBox(this);
  style->setObjectName("ComboPointerStyle");
  for (const auto& [s, name] : kPointerStyles) style->addItem(tr(name), static_cast<int>(s));
  style->setCurrentIndex(style->findData(static_cast<int>(p.Style())));
  auto* width = new QSpinBox(this);
  width->setObjectName("EditPointerWidth");
  width->setRange(0, 100);
  width->setValue(p.HorizSize());
  auto* height = new QSpinBox(this);
  height->setObjectName("EditPointerHeight");
  height->setRange(0, 100);
  height->setValue(p.VertSize());
  auto* color = new TButtonColor(tr("Color..."), this);
  color->setObjectName("ButtonPointerColor");
  fill_ = color;
  color->SetColor(ShownFill());
  auto* inflate = new QCheckBox(tr("Inflate margins"), this);
  inflate->setChecked(p.InflateMargins());
  auto* border = new TButtonPen(tr("Border..."), this);
  border->LinkPen(&p.Pen());
  connect(visible, &QCheckBox::toggled, this, [this](bool b) {
    if (pointer_) pointer_->SetVisible(b);
  });
  connect(style, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, style] {
    if (pointer_)
      pointer_->SetStyle(static_cast<TSeriesPointerStyle>(style->currentData().toInt()));
  });
  connect(width, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
    if (pointer_) pointer_->SetHorizSize(v);
  });
  connect(height, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
    if (pointer_) pointer_->SetVertSize(v);
  });
  connect(color, &TButtonColor::ColorChanged, this, [this](const QColor& c) {
    if (pointer_) pointer_->Brush().SetColor(c);
  });
  connect(inflate, &QCheckBox::toggled, this, [this](bool b) {
    if (pointer_) pointer_->SetInflateMargins(b);
  });
  auto* form = new QFormLayout(this);
  form->addRow(visible);
  form->addRow(tr("Style:"), style);
  form->addRow(tr("Width:"), width);
  form->addRow(tr("Height:"), height);
  form->addRow(tr("Fill:"), color);
  form->addRow(tr("Border:"), border);
  form->addRow(inflate);
}

// A brush without a colour of its own fills with the series colour: the
// swatch shows what the markers show.
QColor TPointerPage::ShownFill() const {
  const QColor own = pointer_ ? pointer_->Brush().Color() : QColor();
  if (own.isValid()) return own;
  for (QObject* o = pointer_ ? pointer_->parent() : nullptr; o; o = o->parent())
    if (auto* series = qobject_cast<TChartSeries*>(o)) return series->SeriesColor();
  return own;
}

// The series colour may have changed on another page meanwhile.
void TPointerPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  fill_->SetColor(ShownFill());
}

// ---- series and tool editors

TChartItemEditor::TChartItemEditor(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  resize(380, 320);
  tabs_ = new QTabWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(CloseButton(this));
}

bool TChartItemEditor::AddRegisteredPage(const std::string& pageClass, QObject* edited) {
  if (pageClass.empty() || !ChartEditorPages().Contains(pageClass)) return false;
  page_ = ChartEditorPages().Create(pageClass, tabs_).release();
  page_->setParent(tabs_);
  page_->SetHost(this);
  page_->SetEditedObject(edited);
  tabs_->addTab(page_, page_->windowTitle().isEmpty() ? QString::fromStdString(pageClass)
                                                      : page_->windowTitle());
  return true;
}

void TChartItemEditor::AddPointerPage(TSeriesPointer& pointer, const QString& caption) {
  for (int i = 0; i < tabs_->count(); ++i)
    if (auto* page = qobject_cast<TPointerPage*>(tabs_->widget(i));
        page && page->Pointer() == &pointer)
      return;
  tabs_->addTab(new TPointerPage(pointer, tabs_), caption);
}

TSeriesEditor::TSeriesEditor(TChartSeries* series, QWidget* parent)
    : TChartItemEditor(
          tr("Editing %1").arg(series ? SeriesName(series->ParentChart(), series) : QString()),
          parent),
      series_(series) {
  if (!series) return;
  QTabWidget* tabs = Tabs();
  auto* general = new QWidget(tabs);
  auto* title = new QLineEdit(series->Title(), general);
  title->setObjectName("EditTitle");
  auto* active = new QCheckBox(tr("Visible"), general);
  active->setObjectName("CheckActive");
  active->setChecked(series->Active());
  auto* legend = new QCheckBox(tr("Show in legend"), general);
  legend->setChecked(series->ShowInLegend());
  auto* color = new TButtonColor(tr("Color..."), general);
  color->setObjectName("ButtonColor");
  color->SetColor(series->SeriesColor());
  auto* marks = new QCheckBox(tr("Marks visible"), general);
  marks->setObjectName("CheckMarks");
  marks->setChecked(series->Marks().Visible());
  connect(title, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (series_) series_->SetTitle(t);
  });
  connect(active, &QCheckBox::toggled, this, [this](bool b) {
    if (series_) series_->SetActive(b);
  });
  connect(legend, &QCheckBox::toggled, this, [this](bool b) {
    if (series_) series_->SetShowInLegend(b);
  });
  connect(color, &TButtonColor::ColorChanged, this, [this](const QColor& c) {
    if (series_) series_->SetSeriesColor(c);
  });
  connect(marks, &QCheckBox::toggled, this, [this](bool b) {
    if (series_) series_->Marks().SetVisible(b);
  });
  auto* form = new QFormLayout(general);
  form->addRow(tr("Title:"), title);
  form->addRow(active);
  form->addRow(legend);
  form->addRow(tr("Color:"), color);
  form->addRow(marks);
  tabs->addTab(general, tr("Series"));

  if (AddRegisteredPage(series->EditorClassName(), series)) return;
  if (TChartPen* pen = series->EditableLinePen()) {
    auto* format = new QWidget(tabs);
    auto* button = new TButtonPen(tr("Line..."), format);
    button->setObjectName("ButtonLinePen");
    button->LinkPen(pen);
    auto* f = new QFormLayout(format);
    f->addRow(tr("Line:"), button);
    tabs->addTab(format, tr("Format"));
  }
  if (TSeriesPointer* p = series->EditablePointer()) AddPointerPage(*p, tr("Pointer"));
}

// ---- tool editor

TToolEditor::TToolEditor(TChartTool* tool, QWidget* parent)
    : TChartItemEditor(tr("Editing %1").arg(tool ? tool->Description() : QString()), parent),
      tool_(tool) {
  if (!tool) return;
  QTabWidget* tabs = Tabs();

  auto* general = new QWidget(tabs);
  auto* form = new QFormLayout(general);
  auto* active = new QCheckBox(tr("Active"), general);
  active->setObjectName("CheckActive");
  active->setChecked(tool->Active());
  connect(active, &QCheckBox::toggled, this, [this](bool b) {
    if (tool_) tool_->SetActive(b);
  });
  form->addRow(active);
  tabs->addTab(general, tr("Tool"));

  if (AddRegisteredPage(tool->EditorClassName(), tool)) return;
  if (auto* axisTool = qobject_cast<TChartAxisTool*>(tool))
    form->addRow(tr("Axis:"), AxisChooser(*axisTool, general));
  if (auto* line = qobject_cast<TColorLineTool*>(tool)) {
    auto* value = new QLineEdit(Num(line->Value()), general);
    value->setObjectName("EditValue");
    connect(value, &QLineEdit::textChanged, this, [this, value] {
      double v;
      if (auto* l = qobject_cast<TColorLineTool*>(tool_.data()); l && ReadNum(value, v))
        l->SetValue(v);
    });
    auto* pen = new TButtonPen(tr("Pen..."), general);
    pen->LinkPen(&line->Pen());
    auto* drag = new QCheckBox(tr("Allow drag"), general);
    drag->setChecked(line->AllowDrag());
    connect(drag, &QCheckBox::toggled, this, [this](bool b) {
      if (auto* l = qobject_cast<TColorLineTool*>(tool_.data())) l->SetAllowDrag(b);
    });
    auto* unlimited = new QCheckBox(tr("Drag beyond the axis"), general);
    unlimited->setChecked(line->NoLimitDrag());
    connect(unlimited, &QCheckBox::toggled, this, [this](bool b) {
      if (auto* l = qobject_cast<TColorLineTool*>(tool_.data())) l->SetNoLimitDrag(b);
    });
    form->addRow(tr("Value:"), value);
    form->addRow(tr("Pen:"), pen);
    form->addRow(drag);
    form->addRow(unlimited);
  }
}

// ---- gallery

TGalleryDialog::TGalleryDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Chart gallery"));
  tabs_ = new QTabWidget(this);
  preview_ = new TChart(this);
  preview_->setObjectName("Preview");
  preview_->setMinimumSize(260, 200);
  preview_->Legend().SetVisible(false);
  preview_->SetAllowZoom(false);
  preview_->SetAllowPanning(pmNone);
  for (const std::string& page : SeriesGallery().Pages()) {
    auto* list = new QListWidget(tabs_);
    for (const std::string& name : SeriesGallery().Names(page))
      list->addItem(QString::fromStdString(name));
    connect(list, &QListWidget::currentTextChanged, this,
            [this](const QString& name) { Select(name.toStdString()); });
    connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    tabs_->addTab(list, QString::fromStdString(page));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addWidget(tabs_);
  row->addWidget(preview_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

void TGalleryDialog::Select(const std::string& name) {
  preview_->FreeAllSeries();
  selected_.clear();
  if (AddGallerySeries(*preview_, name)) selected_ = name;
}

TChartSeries* AddGallerySeries(TChart& chart, const std::string& name) {
  std::unique_ptr<TChartSeries> s = SeriesGallery().Create(name, &chart);
  if (!s) return nullptr;
  TChartSeries* series = s.release();
  series->AddSampleValues(kGallerySampleCount);
  chart.AddSeries(series);
  return series;
}

// ---- chart editor

TChartEditor::TChartEditor(TChart* chart, QWidget* parent) : QDialog(parent), chart_(chart) {
  setWindowTitle(tr("Editing chart"));
  tabs_ = new QTabWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(CloseButton(this));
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
  for (int i = 0; i < chart_->AxisCount(); ++i)
    if (!chart_->Axis(i)->IsDepth()) axisCombo_->addItem(AxisName(*chart_, i), i);
  axisCombo_->setCurrentIndex(axisCombo_->findData(2));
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
  auto onAxis = [this](auto fn) {
    return [this, fn] {
      if (TChartAxis* a = SelectedAxis(); a && !filling_) fn(*a);
    };
  };
  connect(axisVisible_, &QCheckBox::toggled, this,
          onAxis([this](TChartAxis& a) { a.SetVisible(axisVisible_->isChecked()); }));
  connect(axisTitle_, &QLineEdit::textChanged, this,
          onAxis([this](TChartAxis& a) { a.Title().SetCaption(axisTitle_->text()); }));
  connect(axisAuto_, &QCheckBox::toggled, this, onAxis([this](TChartAxis& a) {
            if (axisAuto_->isChecked()) {
              a.SetAutomatic(true);
            } else {
              a.SetMinMax(a.Minimum(), a.Maximum());
            }
            ShowAxis();
          }));
  auto ends = onAxis([this](TChartAxis& a) {
    double lo, hi;
    if (ReadNum(axisMin_, lo) && ReadNum(axisMax_, hi) && lo < hi) a.SetMinMax(lo, hi);
  });
  connect(axisMin_, &QLineEdit::textEdited, this, ends);
  connect(axisMax_, &QLineEdit::textEdited, this, ends);
  connect(axisIncrement_, &QLineEdit::textEdited, this, onAxis([this](TChartAxis& a) {
            double v;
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
  connect(seriesList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (filling_ || !chart_) return;
    if (TChartSeries* s = chart_->Series(seriesList_->row(item)))
      s->SetActive(item->checkState() == Qt::Checked);
  });
  connect(seriesList_, &QListWidget::currentRowChanged, this, [this, color] {
    if (TChartSeries* s = SelectedSeries()) color->SetColor(s->SeriesColor());
  });
  connect(color, &TButtonColor::ColorChanged, this, [this](const QColor& c) {
    if (TChartSeries* s = SelectedSeries()) s->SetSeriesColor(c);
  });
  connect(add, &QPushButton::clicked, this, [this] {
    TGalleryDialog gallery(this);
    if (gallery.exec() != QDialog::Accepted || !chart_) return;
    if (!AddGallerySeries(*chart_, gallery.SelectedName())) return;
    FillSeries();
    seriesList_->setCurrentRow(chart_->SeriesCount() - 1);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    TChartSeries* s = SelectedSeries();
    if (!s ||
        QMessageBox::question(this, tr("Delete"), tr("Delete %1?").arg(SeriesName(chart_, s))) !=
            QMessageBox::Yes)
      return;
    delete s;
    FillSeries();
  });
  connect(title, &QPushButton::clicked, this, [this] {
    TChartSeries* s = SelectedSeries();
    if (!s) return;
    bool ok = false;
    const QString t = QInputDialog::getText(this, tr("Series title"), tr("Title:"),
                                            QLineEdit::Normal, s->Title(), &ok);
    if (ok) s->SetTitle(t);
    FillSeries();
  });
  connect(edit, &QPushButton::clicked, this, [this] {
    if (TChartSeries* s = SelectedSeries()) EditSeries(this, s);
    FillSeries();
  });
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
    if (std::unique_ptr<TChartTool> t = ToolGallery().Create(name.toStdString(), chart_)) {
      chart_->AddTool(t.release());
      FillTools();
    }
  });
  connect(remove, &QPushButton::clicked, this, [this] {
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
  for (QSpinBox* s : {exportWidth_, exportHeight_}) s->setRange(16, 20000);
  exportWidth_->setValue(std::max(16, chart_->width()));
  exportHeight_->setValue(std::max(16, chart_->height()));
  auto* save = new QPushButton(tr("Save..."), page);
  save->setObjectName("ButtonSave");
  auto* copy = new QPushButton(tr("Copy to clipboard"), page);
  connect(save, &QPushButton::clicked, this, [this] {
    const bool pdf = exportFormat_->currentIndex() == 1;
    const QString file =
        QFileDialog::getSaveFileName(this, tr("Export chart"), QString(),
                                     pdf ? tr("PDF files (*.pdf)") : tr("PNG images (*.png)"));
    if (file.isEmpty()) return;
    QString name = file;
    if (!name.endsWith(pdf ? ".pdf" : ".png", Qt::CaseInsensitive)) name += pdf ? ".pdf" : ".png";
    if (!Export(name, exportWidth_->value(), exportHeight_->value()))
      QMessageBox::warning(this, tr("Export chart"), tr("Could not write %1").arg(name));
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

bool TChartEditor::Export(const QString& fileName, int width, int height) {
  if (!chart_) return false;
  if (fileName.endsWith(".pdf", Qt::CaseInsensitive))
    return chart_->SaveToPdf(fileName, width, height);
  return chart_->SaveToPng(fileName, width, height);
}

// ---- entry points

void EditChart(QWidget* parent, TChart* chart) {
  if (!chart) return;
  TChartEditor editor(chart, parent);
  editor.exec();
}

void EditSeries(QWidget* parent, TChartSeries* series) {
  if (!series) return;
  TSeriesEditor editor(series, parent);
  editor.exec();
}

void EditTool(QWidget* parent, TChartTool* tool) {
  if (!tool) return;
  TToolEditor editor(tool, parent);
  editor.exec();
}

}  // namespace orb
