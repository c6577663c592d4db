// What the series and the tool editor share: tabs, the registered page of
// the edited object's editor class, marker pages on request.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/chart/ChartButtons.h"
#include "components/chart/ChartEditor.h"
#include "components/chart/detail/ChartEditorControls.h"

namespace orb {

using detail::CloseButton;

TChartItemEditor::TChartItemEditor(const QString& caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  resize(380, 320);
  tabs_ = new QTabWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(CloseButton(this));
}

bool TChartItemEditor::AddRegisteredPage(const std::string& pageClass, QObject* edited) {
  // An empty or unregistered class adds nothing and returns false. The page gets its host and
  // edited object before its tab exists, so its first Fill already sees the object. The tab is
  // captioned with the page's window title, or with the class name when the title is empty.
  if (pageClass.empty() || !ChartEditorPages().Contains(pageClass)) return false;
  // page_ holds only the most recent registered page.
  page_ = ChartEditorPages().Create(pageClass, tabs_).release();
  page_->setParent(tabs_);
  page_->SetHost(this);
  page_->SetEditedObject(edited);
  tabs_->addTab(page_, page_->windowTitle().isEmpty() ? QString::fromStdString(pageClass)
                                                      : page_->windowTitle());
  return true;
}

void TChartItemEditor::AddPointerPage(TSeriesPointer& pointer, const QString& caption) {
  // A marker that already has a pointer page among the tabs gets no second one.
  for (int i = 0; i < tabs_->count(); ++i)
    if (auto* page = qobject_cast<TPointerPage*>(tabs_->widget(i));
        page && page->Pointer() == &pointer)
      return;
  tabs_->addTab(new TPointerPage(pointer, tabs_), caption);
}

}  // namespace orb
