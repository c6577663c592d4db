/*
 * Keeps the one page registry, built on first use, and refills a page's controls whenever its
 * edited object is set or it is shown, with Filling() true throughout.
 */
#include "components/chart/ChartEditorPages.h"

#include <QScopedValueRollback>

namespace orb {

TChartEditorPageRegistry& ChartEditorPages() {
  static TChartEditorPageRegistry registry;
  return registry;
}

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

}  // namespace orb
