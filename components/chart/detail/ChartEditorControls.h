// Small helpers that the chart layer's editor dialogs share.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QString>

#include "components/chart/Chart.h"
#include "numeric/NumberText.h"

namespace orb::detail {

inline QString SeriesName(const TChart* chart, const TChartSeries* s) {
  if (!s->Title().isEmpty()) return s->Title();
  return QStringLiteral("Series%1").arg(chart ? chart->SeriesIndex(s) + 1 : 1);
}

inline QString Num(double v) { return QString::fromStdString(SampleToStr(v)); }

// A number typed into a field; false (nothing applied) for text that is none.
inline bool ReadNum(const QLineEdit* e, double& v) {
  return TryStrToVal(e->text().trimmed().toStdString(), v);
}

inline QDialogButtonBox* CloseButton(QDialog* d) {
  auto* b = new QDialogButtonBox(QDialogButtonBox::Close, d);
  QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::accept);
  return b;
}

}  // namespace orb::detail
