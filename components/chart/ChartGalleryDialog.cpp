// The series gallery dialog and what it adds.
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/chart/ChartEditor.h"
#include "components/chart/ChartGallery.h"

namespace orb {

// Builds one tab per gallery page, in Pages() order, each listing that page's series names.
// Choosing a name rebuilds the preview, and a double click accepts the dialog.
TGalleryDialog::TGalleryDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Chart gallery"));
  tabs_ = new QTabWidget(this);
  preview_ = new TChart(this);
  preview_->setObjectName("Preview");
  preview_->setMinimumSize(260, 200);
  preview_->Legend().SetVisible(false);
  // The preview only displays: zoom, panning and legend are all off.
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
  // The preview is emptied and the choice forgotten before the new series is tried, so a name the
  // gallery cannot create leaves both empty.
  preview_->FreeAllSeries();
  selected_.clear();
  if (AddGallerySeries(*preview_, name)) selected_ = name;
}

TChartSeries* AddGallerySeries(TChart& chart, const std::string& name) {
  // Null when the gallery has no such name. Otherwise the series is created with the chart as
  // owner, the unique_ptr lets it go, and it gets kGallerySampleCount sample values before the
  // chart takes it.
  std::unique_ptr<TChartSeries> s = SeriesGallery().Create(name, &chart);
  if (!s) return nullptr;
  TChartSeries* series = s.release();
  series->AddSampleValues(kGallerySampleCount);
  chart.AddSeries(series);
  return series;
}

}  // namespace orb
