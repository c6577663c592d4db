#include "components/QrmBaseComp.h"

#include <new>
#include <optional>
#include <typeinfo>

#include "numeric/MathCore.h"

namespace orb {

namespace {

// The address that the object's own table expects. The tables cast from it
// to their class, so a subclass without a table of its own must be refused
// rather than read as its parent.
template <class C>
auto TableObject(C* Self) {
  if (typeid(*Self) != Self->ClassInfo().Type())
    ERaise("A class derived from " + Self->ClassName() + " does not declare its own ClassInfo");
  if constexpr (std::is_const_v<C>)
    return dynamic_cast<const void*>(Self);
  else
    return dynamic_cast<void*>(Self);
}

// The component never takes a name from a stream, whatever happens while it reads.
class TNameGuard {
 public:
  explicit TNameGuard(QObject& Object) : object_(Object), name_(Object.objectName()) {}
  ~TNameGuard() { object_.setObjectName(name_); }
  TNameGuard(const TNameGuard&) = delete;
  TNameGuard& operator=(const TNameGuard&) = delete;

 private:
  QObject& object_;
  QString name_;
};

}  // namespace

TQrmComponent::TQrmComponent(QObject* AOwner) : QObject(AOwner) {}

TQrmComponent::~TQrmComponent() = default;

const TClassInfo& TQrmComponent::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TQrmComponent>("TQrmComponent")
                                     .String("Name", &TQrmComponent::Name, &TQrmComponent::SetName)
                                     .Stored(false)
                                     .Integer("Tag", &TQrmComponent::Tag, &TQrmComponent::SetTag)
                                     .Default(kDefaultTag)
                                     .Build();
  return info;
}

std::string TQrmComponent::Name() const { return objectName().toStdString(); }

void TQrmComponent::SetName(const std::string& Value) {
  setObjectName(QString::fromStdString(Value));
}

TStreamRoot TQrmComponent::StreamRoot() {
  TStreamRoot root;
  root.Instance = TableObject(this);
  root.Class = &ClassInfo();
  root.SetLoading = [this](bool Value) { loading_ = Value; };
  root.Check = [this] { CheckLoaded(); };
  root.Loaded = [this] { Loaded(); };
  return root;
}

void TQrmComponent::Loaded() { loading_ = false; }

void TQrmComponent::SaveToStream(TByteStream& Stream) const {
  WriteSettingsStream(Stream, TableObject(this), ClassInfo());
}

void TQrmComponent::ReadSettings(TByteStream& Stream, TReadMode Mode) {
  const TNameGuard keepName(*this);
  try {
    ReadSettingsStream(Stream, StreamRoot(), Mode);
  } catch (const std::bad_alloc&) {
    // What Loaded computes from the values read can still run out of memory.
    ERaise(ClassName() + ": not enough memory to compute the settings read");
  }
}

void TQrmComponent::LoadFromStream(TByteStream& Stream) { ReadSettings(Stream, rmKeepOthers); }

void TQrmComponent::SaveToFile(const std::string& FileName) const {
  WriteFileAtomically(FileName, [this](TByteStream& Stream) { SaveToStream(Stream); });
}

void TQrmComponent::LoadFromFile(const std::string& FileName) {
  if (!FileExists(FileName)) return;
  TFileStream file(FileName, fmOpenRead);
  LoadFromStream(file);
}

void TQrmComponent::Assign(const TQrmComponent* Source) {
  if (Source == nullptr || Source->ClassName() != ClassName())
    ERaise("Cannot assign a " + (Source == nullptr ? std::string("nil") : Source->ClassName()) +
           " to a " + ClassName());
  TMemoryStream stream;
  Source->SaveToStream(stream);
  stream.SetPosition(0);
  // Reset and read form one step: a failure leaves this component as it was.
  ReadSettings(stream, rmResetToDefaults);
}

template <class F>
void TQrmComponent::WithBlockAssign(TQrmComponent* Other, F&& Operation) {
  // Set on this component, then on Other; given back in the reverse order.
  const TBlockAssignScope self(*this);
  std::optional<TBlockAssignScope> other;
  if (Other != nullptr) other.emplace(*Other);
  Operation();
}

void TQrmComponent::AssignTemplate(TQrmComponent* Source) {
  WithBlockAssign(Source, [&] { Assign(Source); });
}

void TQrmComponent::LoadTemplateFromStream(TByteStream& Stream) {
  WithBlockAssign(nullptr, [&] { LoadFromStream(Stream); });
}

void TQrmComponent::LoadTemplateFromFile(const std::string& FileName) {
  WithBlockAssign(nullptr, [&] { LoadFromFile(FileName); });
}

void TQrmComponent::SaveTemplateToStream(TByteStream& Stream) {
  WithBlockAssign(nullptr, [&] { SaveToStream(Stream); });
}

void TQrmComponent::SaveTemplateToFile(const std::string& FileName) {
  WithBlockAssign(nullptr, [&] { SaveToFile(FileName); });
}

void ResetToDefaults(TQrmComponent& Instance) {
  ResetToDefaults(TableObject(&Instance), Instance.ClassInfo());
}

}  // namespace orb
