// The editor launcher TQrmDialog and the settings-file dialogs.
//
// A component names the registered class of its editor form (EditorClass);
// the dialog creates that form, links it to the component, hands the
// registry location to the float edits on it, and shows it modally,
// non-modally or embedded in a parent widget. While the form exists and has
// not closed, the component's EditorActive is True, and further Execute
// calls only bring that form up.
//
// A component editor derives its launcher from TQrmDialog and its form from
// TParametersEditForm (QrmParametersEdit.h); its InternalExecute is usually
//
//   void InternalExecute(bool) override {
//     if (auto* form = qobject_cast<TParametersEditForm*>(Form())) ApplyEditorOptions(*form);
//   }
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>

#include "components/QrmBaseComp.h"

namespace orb {

class TParametersEditForm;

class TQrmDialog : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* DefaultRegistryPath = "\\Software\\Corvanta\\Orbanum";

  explicit TQrmDialog(QObject* AOwner = nullptr);
  // Frees the form it made last when that is still there, whether it shows
  // on its own or embedded.
  ~TQrmDialog() override;

  // The dialog's name (objectName): the registry subkey of its float edits.
  std::string Name() const;
  void SetName(const std::string& Value);

  // The component to edit; nullptr once it is destroyed.
  TQrmComponent* Source() const { return source_; }
  void SetSource(TQrmComponent* Value) { source_ = Value; }
  // For InternalExecute of the editors: the Live option of the form.
  bool ShowLive() const { return showLive_; }
  void SetShowLive(bool Value) { showLive_ = Value; }
  bool StayOnTop() const { return stayOnTop_; }
  void SetStayOnTop(bool Value) { stayOnTop_ = Value; }
  // The form's drag kind is dock rather than plain drag.
  bool Docking() const { return docking_; }
  void SetDocking(bool Value) { docking_ = Value; }
  // The float edits on the form keep their settings in the registry, each
  // under RegistryPath + "\" + Name() + "\" + its own name.
  bool StoreInRegistry() const { return storeInRegistry_; }
  void SetStoreInRegistry(bool Value) { storeInRegistry_ = Value; }
  const std::string& RegistryPath() const { return registryPath_; }
  void SetRegistryPath(const std::string& Value) { registryPath_ = Value; }

  // The editor form made last, while it exists.
  QWidget* Form() const { return form_; }

  // Called with the new form, after OnBeforeUpdate and before it shows;
  // ShowModal is False for an embedded form. Empty here.
  virtual void InternalExecute(bool ShowModal);
  // Opens the source's editor: nothing without a source, an editor class or
  // a registered form of that name; only the open form brought up while the
  // source's editor is open. Given a Parent, the form fills it borderless and
  // the call returns at once, modal or not; otherwise ShowModal shows it
  // modally (ModalDialogs().ExecModal) or shows it and returns at once. When
  // OnBeforeUpdate or InternalExecute raises, the new form is freed again
  // and the error passes on.
  virtual void Execute(bool ShowModal, QWidget* Parent = nullptr);

 signals:
  // Fired with the new form before InternalExecute and before it shows.
  void OnBeforeUpdate(QWidget* Sender);

 protected:
  // What the component editors do in InternalExecute: the form takes the
  // component (UpdateEditor with copy-back) and the dialog's Docking,
  // ShowLive and StayOnTop.
  void ApplyEditorOptions(TParametersEditForm& Form) const;

 private:
  QPointer<TQrmComponent> source_;
  QPointer<QWidget> form_;
  bool showLive_ = false;
  bool stayOnTop_ = false;
  bool docking_ = false;
  bool storeInRegistry_ = false;
  std::string registryPath_ = DefaultRegistryPath;
};

// The component an editor form edits (the host form's Tag); nullptr when it
// has none or the component is gone.
void SetEditorFormComponent(QWidget& Form, TQrmComponent* Component);
TQrmComponent* EditorFormComponent(const QWidget& Form);
// Sets the EditorActive of the form's component, until ReleaseEditorActive
// or the form's destruction clears it, whichever comes first.
void HoldEditorActive(QWidget& Form);
void ReleaseEditorActive(QWidget& Form);

// The filter of the settings-file dialogs.
inline constexpr const char* ConfigFileFilter = "Config files (*.cfg)|*.cfg|All files (*.*)|*.*";

// Loads a settings file that the user picks into Component with its
// BlockAssign True for the duration (and False afterwards, also when the
// load raises). Returns False when the user cancels.
bool LoadTemplate(TQrmComponent* Component);
// The open-file dialog: raises "File not found!" for a picked file that
// does not exist; False when the user cancels.
bool LoadConfigurationFile(TQrmComponent* Component);
// The save-file dialog. With the first filter selected the name's extension
// becomes ".cfg"; a file of the final name that exists already is replaced
// only when the user says so. False when the user cancels either question.
bool SaveConfiguration(TQrmComponent* Component);

// The host's ChangeFileExt: FileName with the extension (from the last "."
// after the last "/" or "\") replaced by Ext, or Ext appended.
std::string ChangeFileExt(const std::string& FileName, const std::string& Ext);

}  // namespace orb
