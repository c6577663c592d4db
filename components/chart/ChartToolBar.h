// A tool bar bound to a chart: the mouse mode (zoom or move), undo zoom, the
// chart editor, print, copy and save. Pages hide the buttons they do not
// want (a wizard hides print and save).
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace orb {

class TChart;

class TChartToolBar : public QWidget {
  Q_OBJECT
 public:
  explicit TChartToolBar(QWidget* parent = nullptr, TChart* chart = nullptr);

  // Out of line: QPointer needs the complete TChart.
  TChart* Chart() const;
  void SetChart(TChart* chart);

  QToolButton* ButtonNormal() const { return normal_; }
  QToolButton* ButtonMove() const { return move_; }
  QToolButton* ButtonUndoZoom() const { return undo_; }
  QToolButton* ButtonEdit() const { return edit_; }
  QToolButton* ButtonPrint() const { return print_; }
  QToolButton* ButtonCopy() const { return copy_; }
  QToolButton* ButtonSave() const { return save_; }
  // The hint shown beside the buttons.
  QLabel* Label() const { return label_; }

 private:
  QToolButton* Add(const QString& caption, const QString& hint, const char* name);
  void Save();
  void UpdateButtons();

  QPointer<TChart> chart_;
  QToolButton* normal_;
  QToolButton* move_;
  QToolButton* undo_;
  QToolButton* edit_;
  QToolButton* print_;
  QToolButton* copy_;
  QToolButton* save_;
  QLabel* label_;
};

}  // namespace orb
