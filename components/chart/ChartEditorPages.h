// The editor pages that series and tools name as their editor class: the
// page base, what a page may ask of the editor that embeds it, and the
// registry by class name that libraries fill from their registration
// functions. The editors look pages up here; the galleries know nothing of
// them.
#pragma once

#include <QPointer>
#include <QWidget>

#include "components/ClassRegistry.h"
#include "components/chart/ChartBase.h"

namespace orb {

// What a registered page may ask of the editor that embeds it.
class TChartEditorHost {
 public:
  virtual ~TChartEditorHost() = default;
  // Adds the standard page of a point marker, captioned Caption; adding a
  // page for the same marker again does nothing.
  virtual void AddPointerPage(TSeriesPointer& pointer, const QString& caption) = 0;
};

// The base of registered editor pages. The editor hands the page the object
// it edits (the series or the tool) before it shows it; the page fills its
// controls when it is shown. Its window title is the tab's caption.
class TChartEditorPage : public QWidget {
  Q_OBJECT
 public:
  explicit TChartEditorPage(QWidget* parent = nullptr) : QWidget(parent) {}

  virtual void SetEditedObject(QObject* edited);
  QObject* EditedObject() const { return edited_; }
  // The embedding editor; nullptr for a page shown on its own.
  TChartEditorHost* Host() const { return host_; }
  void SetHost(TChartEditorHost* host) { host_ = host; }

 protected:
  // Shows the edited object's settings in the controls: when the object is
  // set and each time the page is shown again. The controls' handlers leave
  // the object alone while Filling().
  virtual void Fill() {}
  bool Filling() const { return filling_; }
  void showEvent(QShowEvent* event) override;

 private:
  void Refill();
  QPointer<QObject> edited_;
  TChartEditorHost* host_ = nullptr;
  bool filling_ = false;
};

// Editor pages by class name; a factory gets the page's parent widget.
using TChartEditorPageRegistry = TClassRegistry<TChartEditorPage, QWidget*>;
TChartEditorPageRegistry& ChartEditorPages();

}  // namespace orb
