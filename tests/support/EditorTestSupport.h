// A component with an editor form, the shape of the statistics components
// and their editors, for the tests of the launcher and the form base.
#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "components/ExceptionHandler.h"
#include "components/ModalDialogs.h"
#include "components/QrmClasses.h"
#include "components/QrmComCtrls.h"
#include "components/QrmDialogs.h"
#include "components/QrmParametersEdit.h"
#include "components/UserSettings.h"
#include "numeric/NumberText.h"

namespace orb::testing {

class TEditedComp : public TQrmComponent {
 public:
  using TQrmComponent::TQrmComponent;
  static const TClassInfo& StaticClassInfo() {
    using C = TEditedComp;
    static const TClassInfo info =
        TClassBuilder<C, TQrmComponent>("TEditedComp", TQrmComponent::StaticClassInfo())
            .Float("Alpha", &C::Alpha, &C::SetAlpha)
            .Integer("Columns", &C::Columns, &C::SetColumns)
            .Default(3)
            .EditorClass("TEditedCompEditor")
            .Build();
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  double Alpha() const { return alpha; }
  void SetAlpha(double v) {
    blockSeenInSetter = blockSeenInSetter || BlockAssign();
    alpha = v;
  }
  int Columns() const { return columns; }
  void SetColumns(int v) { columns = v; }
  void SetBlockAssign(bool Value) override {
    blockAssignLog.push_back(Value);
    TQrmComponent::SetBlockAssign(Value);
  }

  double alpha = 0.05;
  int columns = 3;
  std::vector<bool> blockAssignLog;
  bool blockSeenInSetter = false;
};

// Another class, for the mismatch of a settings file; never registered.
class TOtherEditedComp : public TQrmComponent {
 public:
  using TQrmComponent::TQrmComponent;
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TOtherEditedComp, TQrmComponent>(
                                       "TOtherEditedComp", TQrmComponent::StaticClassInfo())
                                       .Build();
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

// An editor as the component editors are made: a page with two float
// edits, the display of the component, a count of the forms alive.
class TEditedCompEditor : public TParametersEditForm {
 public:
  explicit TEditedCompEditor(QWidget* Parent = nullptr) : TParametersEditForm(Parent) {
    setWindowTitle("Edited component");
    QWidget* page = AddPage("tsSettings", "Settings");
    EditAlpha = new TQrmFloatEdit(page);
    EditAlpha->setObjectName("EditAlpha");
    EditBeta = new TQrmFloatEdit(page);
    EditBeta->setObjectName("EditBeta");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("Alpha : ", page));
    layout->addWidget(EditAlpha);
    layout->addWidget(EditBeta);
    layout->addStretch(1);
    AddPage("tsData", "Data");
    ++Alive();
    ++Made();
  }
  ~TEditedCompEditor() override { --Alive(); }

  static int& Alive() {
    static int n = 0;
    return n;
  }
  static int& Made() {
    static int n = 0;
    return n;
  }

  TQrmFloatEdit* EditAlpha;
  TQrmFloatEdit* EditBeta;
  int displays = 0;
  bool updatingSeen = false;

 protected:
  void DisplayValues() override {
    ++displays;
    updatingSeen = Updating();
    auto* c = static_cast<TEditedComp*>(Component());
    EditAlpha->SetPosition(c->Alpha());
  }
};

// A launcher as the editors' launchers are made, logging its calls.
class TEditedCompDialog : public TQrmDialog {
 public:
  using TQrmDialog::TQrmDialog;
  void InternalExecute(bool ShowModal) override {
    log.push_back(ShowModal ? "InternalExecute(modal)" : "InternalExecute(not modal)");
    if (failInternalExecute) ERaise("editor failed");
    if (auto* form = qobject_cast<TParametersEditForm*>(Form())) ApplyEditorOptions(*form);
  }
  std::vector<std::string> log;
  bool failInternalExecute = false;
};

// Frees what deleteLater left (closed forms free themselves that way).
inline void ProcessDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void RegisterEditedClasses() {
  RegisterComponentClass<TEditedComp>();
  EditorFormClasses().Register<TEditedCompEditor>("TEditedCompEditor");
}

}  // namespace orb::testing
