// The standard page of a point marker.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSpinBox>

#include "components/chart/ChartButtons.h"
#include "components/chart/ChartEditor.h"

namespace orb {

namespace {

// Each style pairs with its combo text. The combo stores the style as int item data, so the chosen
// entry maps back by its data, not by its translated text.
const std::pair<TSeriesPointerStyle, const char*> kPointerStyles[] = {
    {psRectangle, "Rectangle"}, {psCircle, "Circle"},
    {psTriangle, "Triangle"},   {psDownTriangle, "Down Triangle"},
    {psCross, "Cross"},         {psDiagCross, "Diagonal Cross"},
    {psStar, "Star"},           {psDiamond, "Diamond"},
    {psSmallDot, "Small Dot"},  {psNothing, "Nothing"}};

}  // namespace

// Every control takes the marker's current value before any handler is connected, so setting those
// starting values writes nothing back to the marker.
TPointerPage::TPointerPage(TSeriesPointer& p, QWidget* parent) : QWidget(parent), pointer_(&p) {
  auto* visible = new QCheckBox(tr("Visible"), this);
  visible->setObjectName("CheckPointerVisible");
  visible->setChecked(p.Visible());
  auto* style = new QComboBox(this);
  style->setObjectName("ComboPointerStyle");
  for (const auto& [s, name] : kPointerStyles) style->addItem(tr(name), static_cast<int>(s));
  // A style missing from the table finds no item, so the combo shows no selection.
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
  // fill_ is kept so that the swatch can be refreshed whenever the page is shown again.
  fill_ = color;
  color->SetColor(ShownFill());
  auto* inflate = new QCheckBox(tr("Inflate margins"), this);
  inflate->setChecked(p.InflateMargins());
  auto* border = new TButtonPen(tr("Border..."), this);
  // The border button works on the marker's pen directly; this page connects no handler for it.
  border->LinkPen(&p.Pen());
  connect(visible, &QCheckBox::toggled, this, [this](bool b) {
    // Every handler writes to the marker only while pointer_ is non-null.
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
    // The chosen colour becomes the brush's own colour, so afterwards the swatch no longer follows
    // the series colour.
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
  // Otherwise the first TChartSeries among the marker's QObject ancestors supplies the colour;
  // when there is none, the invalid colour is returned.
  for (QObject* o = pointer_ ? pointer_->parent() : nullptr; o; o = o->parent())
    if (auto* series = qobject_cast<TChartSeries*>(o)) return series->SeriesColor();
  return own;
}

// The series colour may have changed on another page meanwhile.
void TPointerPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  fill_->SetColor(ShownFill());
}

}  // namespace orb
