// The base of the non-visual components: class-tagged settings streams and
// ".cfg" files, assignment through them, templates, and the two hooks of the
// editor launcher (EditorClass, EditorActive).
//
// A subclass declares its published properties in its reflection table and
// overrides ClassInfo():
//
//   class TQrmAnova : public TQrmComponent {
//     Q_OBJECT
//   public:
//     static const TClassInfo& StaticClassInfo();
//     const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
//     ...
//   };
#pragma once

#include <QObject>
#include <string>

#include "components/persist/ComponentStream.h"
#include "components/persist/TypeInfo.h"
#include "numeric/ByteStream.h"

namespace orb {

class TQrmComponent : public QObject {
  Q_OBJECT

 public:
  explicit TQrmComponent(QObject* AOwner = nullptr);
  ~TQrmComponent() override;

  // The table of this class: the inherited published Name (not stored) and
  // Tag (default kDefaultTag), and no property of its own.
  static const TClassInfo& StaticClassInfo();
  static constexpr std::int32_t kDefaultTag = 0;
  // The table of the object's own class. Every subclass overrides it; a
  // subclass that does not is refused by the stream operations.
  virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
  const std::string& ClassName() const { return ClassInfo().Name(); }

  // Name is the QObject's objectName (UTF-8 here).
  std::string Name() const;
  void SetName(const std::string& Value);
  std::int32_t Tag() const { return tag_; }
  void SetTag(std::int32_t Value) { tag_ = Value; }

  // True while properties are being read from a stream, until Loaded.
  bool IsLoading() const { return loading_; }

  bool EditorActive() const { return editorActive_; }
  void SetEditorActive(bool Value) { editorActive_ = Value; }
  bool BlockAssign() const { return blockAssign_; }
  virtual void SetBlockAssign(bool Value) { blockAssign_ = Value; }

  virtual bool Update() { return true; }
  // The registered class name of the editor form; "" when there is none.
  // The class-level form, without an instance, is StaticClassInfo().EditorClass().
  virtual std::string EditorClass() const { return ClassInfo().EditorClass(); }

  // Settings stream: counted class name, then the component stream written
  // with an empty instance name. Name is never changed by any of these.
  virtual void SaveToStream(TByteStream& Stream) const;
  // Raises "Data format type missmatch: <stored> <> <own>" for another class.
  // A malformed stream raises and leaves the component as it was; Loaded runs
  // once after a successful read. Every failure, a lack of memory included,
  // raises orb::Exception.
  virtual void LoadFromStream(TByteStream& Stream);
  // Written to a temporary file that replaces FileName once complete.
  virtual void SaveToFile(const std::string& FileName) const;
  // A missing file is no error and changes nothing.
  virtual void LoadFromFile(const std::string& FileName);

  // Copies the published state of a component of the same class (by class
  // name) through a settings stream, after resetting to the defaults, so that
  // what Source holds at its defaults ends at the defaults here too. Name is
  // kept. Another class raises "Cannot assign a <source> to a <own>".
  virtual void Assign(const TQrmComponent* Source);

  // The template forms: BlockAssign is True on the component (and on
  // Source) for the duration, and False afterwards, also when they raise.
  virtual void AssignTemplate(TQrmComponent* Source);
  virtual void LoadTemplateFromStream(TByteStream& Stream);
  virtual void LoadTemplateFromFile(const std::string& FileName);
  virtual void SaveTemplateToStream(TByteStream& Stream);
  virtual void SaveTemplateToFile(const std::string& FileName);

 protected:
  // Runs once a stream's values are applied, before Loaded. A class refuses
  // here what a stream may not ask of it (raising orb::Exception); the
  // component is then put back as it was.
  virtual void CheckLoaded() {}
  // The host's Loaded: ends the loading state. Overrides call it first.
  virtual void Loaded();

 private:
  TStreamRoot StreamRoot();
  void ReadSettings(TByteStream& Stream, TReadMode Mode);
  template <class F>
  void WithBlockAssign(TQrmComponent* Other, F&& Operation);

  std::int32_t tag_ = kDefaultTag;
  bool loading_ = false;
  bool editorActive_ = false;
  bool blockAssign_ = false;
};

// BlockAssign True on a component for the lifetime of the object and False
// afterwards, also when an exception passes; giving it back never throws.
class TBlockAssignScope {
 public:
  explicit TBlockAssignScope(TQrmComponent& Component) : component_(Component) {
    component_.SetBlockAssign(true);
  }
  ~TBlockAssignScope() {
    try {
      component_.SetBlockAssign(false);
    } catch (...) {
      // May run while an exception unwinds: a second one would end the program.
    }
  }
  TBlockAssignScope(const TBlockAssignScope&) = delete;
  TBlockAssignScope& operator=(const TBlockAssignScope&) = delete;

 private:
  TQrmComponent& component_;
};

// Sets every stored published property of Instance to its default (see the
// reflection tables); the form that Assign uses.
void ResetToDefaults(TQrmComponent& Instance);

}  // namespace orb
