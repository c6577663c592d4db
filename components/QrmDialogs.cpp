#include "components/QrmDialogs.h"

#include <QLayout>
#include <exception>

#include "components/FormStyle.h"
#include "components/ModalDialogs.h"
#include "components/QrmClasses.h"
#include "components/QrmComCtrls.h"
#include "components/QrmParametersEdit.h"
#include "numeric/ByteStream.h"

namespace orb {

namespace {

// The link of an editor form to its component, a child of the form: the
// form's Tag, and the component's EditorActive held for the form, which the
// link gives back when the form closes or, at the latest, when it goes.
class TEditorLink : public QObject {
 public:
  explicit TEditorLink(QWidget& Form) : QObject(&Form) {}
  ~TEditorLink() override { Release(); }

  void Release() {
    if (!active_) return;
    active_ = false;
    if (component) component->SetEditorActive(false);
  }
  void Hold() {
    if (!component) return;
    component->SetEditorActive(true);
    active_ = true;
  }

  QPointer<TQrmComponent> component;

 private:
  bool active_ = false;
};

TEditorLink* FindLink(const QWidget& Form) {
  for (QObject* child : Form.children())
    if (auto* link = dynamic_cast<TEditorLink*>(child)) return link;
  return nullptr;
}

// An embedded form fills its parent, after what the parent's layout holds.
void Embed(QWidget& Form, QWidget& Parent) {
  Form.setParent(&Parent);  // a child widget: no frame, no window of its own
  if (Parent.layout() != nullptr)
    Parent.layout()->addWidget(&Form);
  else
    FillWithChild(&Parent, &Form);
}

void SetStayOnTopWindow(QWidget& Form) {
  if (auto* editor = qobject_cast<TParametersEditForm*>(&Form)) {
    editor->SetFormStyle(fsStayOnTop);
  } else if (Form.isWindow()) {
    Form.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
}

// The dialogs have no owner and no initial folder, and show the first filter.
TFileDialogRequest ConfigFileRequest(const char* Title) {
  TFileDialogRequest request;
  request.Title = Title;
  request.Filters = FileDialogFilters(ConfigFileFilter);
  request.FilterIndex = 1;
  return request;
}

}  // namespace

// ---------------------------------------------------------------------------

void SetEditorFormComponent(QWidget& Form, TQrmComponent* Component) {
  TEditorLink* link = FindLink(Form);
  if (link == nullptr) link = new TEditorLink(Form);
  link->component = Component;
}

TQrmComponent* EditorFormComponent(const QWidget& Form) {
  const TEditorLink* link = FindLink(Form);
  return link != nullptr ? link->component.data() : nullptr;
}

void HoldEditorActive(QWidget& Form) {
  if (TEditorLink* link = FindLink(Form)) link->Hold();
}

void ReleaseEditorActive(QWidget& Form) {
  if (TEditorLink* link = FindLink(Form)) link->Release();
}

// ---------------------------------------------------------------------------

TQrmDialog::TQrmDialog(QObject* AOwner) : QObject(AOwner) {}

TQrmDialog::~TQrmDialog() {
  source_ = nullptr;
  delete form_.data();
}

std::string TQrmDialog::Name() const { return objectName().toStdString(); }

void TQrmDialog::SetName(const std::string& Value) { setObjectName(QString::fromStdString(Value)); }

void TQrmDialog::InternalExecute(bool) {}

void TQrmDialog::ApplyEditorOptions(TParametersEditForm& Form) const {
  Form.UpdateEditor(true);
  Form.ToggleDock(docking_);
  Form.ToggleLive(showLive_);
  Form.ToggleStayOnTop(stayOnTop_);
}

void TQrmDialog::Execute(bool ShowModal, QWidget* Parent) {
  TQrmComponent* source = source_;
  if (source == nullptr) return;
  if (source->EditorActive()) {
    if (form_) {
      form_->show();
      form_->raise();
      form_->activateWindow();
    }
    return;
  }
  const std::string editorClass = source->EditorClass();
  if (editorClass.empty()) return;
  std::unique_ptr<QWidget> created = EditorFormClasses().Create(editorClass, nullptr);
  if (created == nullptr) return;
  QWidget& form = *created;

  // The float edits store under the dialog's key; what they read changes
  // their formats, switch and step, but not the value they show.
  const std::string path = registryPath_ + "\\" + Name();
  for (TQrmFloatEdit* edit : form.findChildren<TQrmFloatEdit*>()) {
    edit->SetRegistryPath(path);
    edit->SetStoreInRegistry(storeInRegistry_);
    edit->SetLockDisplay(true);
    try {
      edit->ReadFromRegistry();
    } catch (...) {
      edit->SetLockDisplay(false);
      throw;
    }
    edit->SetLockDisplay(false);
  }

  SetEditorFormComponent(form, source);
  HoldEditorActive(form);
  form_ = &form;

  if (auto* editor = qobject_cast<TParametersEditForm*>(&form))
    editor->SetDragKind(docking_ ? dkDock : dkDrag);
  if (stayOnTop_) SetStayOnTopWindow(form);
  if (Parent != nullptr) {
    Embed(form, *Parent);
    ShowModal = false;
  }
  emit OnBeforeUpdate(&form);
  InternalExecute(ShowModal);

  // From here the form is the dialog's (and an embedded one its parent's too).
  created.release();
  if (ShowModal)
    ModalDialogs().ExecModal(form);
  else
    form.show();
}

// ---------------------------------------------------------------------------

bool LoadTemplate(TQrmComponent* Component) {
  if (Component == nullptr) return false;
  const TBlockAssignScope block(*Component);
  return LoadConfigurationFile(Component);
}

bool LoadConfigurationFile(TQrmComponent* Component) {
  if (Component == nullptr) return false;
  TFileDialogRequest request = ConfigFileRequest("Open");
  if (!ModalDialogs().OpenFileName(nullptr, request)) return false;
  const std::string name = request.FileName.toStdString();
  if (!FileExists(name)) ERaise("File not found!");
  Component->LoadFromFile(name);
  return true;
}

bool SaveConfiguration(TQrmComponent* Component) {
  if (Component == nullptr) return false;
  TFileDialogRequest request = ConfigFileRequest("Save As");
  // Asked about the name that is written, once the extension is final.
  request.ConfirmOverwrite = false;
  if (!ModalDialogs().SaveFileName(nullptr, request)) return false;
  std::string name = request.FileName.toStdString();
  if (request.FilterIndex == 1) name = ChangeFileExt(name, ".cfg");
  if (!ConfirmReplace(nullptr, QString::fromStdString(name))) return false;
  Component->SaveToFile(name);
  return true;
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Ext) {
  const std::size_t dot = FileName.find_last_of(".\\/");
  if (dot == std::string::npos || FileName[dot] != '.') return FileName + Ext;
  return FileName.substr(0, dot) + Ext;
}

}  // namespace orb
