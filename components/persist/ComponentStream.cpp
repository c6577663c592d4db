#include "components/persist/ComponentStream.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

#include "components/persist/Filer.h"
#include "numeric/MathCore.h"

namespace orb {

namespace {

// Tables are acyclic by construction; the bound only turns a faulty table
// (an object that contains itself) into an error instead of a stack overflow.
constexpr int kMaxNesting = 32;

constexpr const char* kNoMemory = "not enough memory for the values read";

enum class TWriteScope {
  Changed,     // the host's rule: stored properties that differ from their defaults
  Everything,  // every settable property, for the snapshot a failed read restores
};

// ------------------------------------------------------------------- writing

void WriteEnumIdent(TFilerWriter& w, const TPropInfo& p, std::int64_t v) {
  if (v < 0 || v >= static_cast<std::int64_t>(p.EnumNames.size()))
    ERaise(p.Name + ": enumeration value " + std::to_string(v) + " out of range");
  w.WriteIdent(p.EnumNames[static_cast<std::size_t>(v)]);
}

void WriteSetNames(TFilerWriter& w, const TPropInfo& p, std::int64_t v) {
  const std::size_t n = p.EnumNames.size();
  if (v < 0 || (v >> n) != 0) ERaise(p.Name + ": set holds unnamed elements");
  std::vector<std::string> names;
  for (std::size_t i = 0; i < n; ++i)
    if ((v >> i) & 1) names.push_back(p.EnumNames[i]);
  w.WriteSet(names);
}

void WriteProperties(TFilerWriter& w, const void* Instance, const TClassInfo& Class,
                     const std::string& Prefix, TWriteScope Scope, int Depth) {
  if (Depth > kMaxNesting) ERaise(Class.Name() + ": objects nested too deeply to stream");
  const bool all = Scope == TWriteScope::Everything;
  const auto chain = Class.Chain();
  for (std::size_t level = 0; level < chain.size(); ++level) {
    const void* part = Class.Upcast(Instance, chain.size() - 1 - level);
    for (const TPropInfo& p : chain[level]->OwnProperties()) {
      if (!all && !p.IsStored(part)) continue;
      const std::string name = Prefix + p.Name;
      if (p.Kind == pkClass) {
        if (const void* nested = p.GetObject(const_cast<void*>(part)))
          WriteProperties(w, nested, *p.ObjectClass, name + ".", Scope, Depth + 1);
        continue;
      }
      // What cannot be read back is not written (the host's rule as well).
      if (!p.HasSetter()) continue;
      switch (p.Kind) {
        case pkInteger:
        case pkInt64:
        case pkEnumeration:
        case pkSet: {
          const std::int64_t v = p.GetOrd(part);
          const bool isDefault = p.Kind == pkInt64 ? v == 0 : (p.Default && *p.Default == v);
          if (!all && isDefault) break;
          w.WriteShortString(name);
          if (p.Kind == pkEnumeration)
            WriteEnumIdent(w, p, v);
          else if (p.Kind == pkSet)
            WriteSetNames(w, p, v);
          else
            w.WriteInteger(v);
          break;
        }
        case pkFloat: {
          const double v = p.GetFloat(part);
          // -0 is kept, so that a copy is bit for bit.
          if (!all && v == 0 && !std::signbit(v)) break;
          w.WriteShortString(name);
          w.WriteFloat(v);
          break;
        }
        case pkString: {
          const std::string v = p.GetString(part);
          if (!all && v.empty()) break;
          w.WriteShortString(name);
          w.WriteString(v);
          break;
        }
        case pkReference: {
          const std::string v = p.GetString(part);
          if (v.empty()) {
            if (!all) break;
            w.WriteShortString(name);
            w.WriteValue(vaNil);
          } else {
            w.WriteShortString(name);
            w.WriteIdent(v);
          }
          break;
        }
        case pkClass:
          break;
      }
    }
  }
  // Defined properties follow the published ones, the parents' first.
  for (std::size_t level = 0; level < chain.size(); ++level) {
    const void* part = Class.Upcast(Instance, chain.size() - 1 - level);
    for (const TDefinedBinary& d : chain[level]->OwnDefined()) {
      if (d.HasData && !d.HasData(part)) continue;
      TMemoryStream blob;
      d.Write(part, blob);
      w.WriteShortString(Prefix + d.Name);
      w.WriteBinary(blob.Bytes());
    }
  }
}

void WriteComponent(TByteStream& Stream, const void* Instance, const TClassInfo& Class,
                    const std::string& InstanceName, TWriteScope Scope) {
  TFilerWriter w(Stream);
  w.WriteSignature();
  w.WriteShortString(Class.Name());
  w.WriteShortString(InstanceName);
  WriteProperties(w, Instance, Class, "", Scope, 0);
  w.WriteListEnd();  // properties
  w.WriteListEnd();  // child components
}

// ------------------------------------------------------------------- reading

struct TStep {
  const TPropInfo* Prop;
  std::size_t Hops;
};

// One property read from the stream, resolved against the tables and
// converted to the property's kind, waiting to be applied.
struct TEntry {
  std::string Path;
  std::vector<TStep> Via;  // the object properties that lead to the owner
  TClassInfo::TFoundProperty Target;
  std::int64_t Ord = 0;
  double Float = 0;
  std::string Text;
  std::vector<std::uint8_t> Bytes;
  bool SizedByData = false;  // a sizing property of an object whose data follow
};

[[noreturn]] void NoSuchProperty(const std::string& Name) {
  ERaise("Property " + VisibleText(Name) + " does not exist");
}
[[noreturn]] void InvalidValue() { ERaise("Invalid property value"); }

void Resolve(TEntry& e, void* Root, const TClassInfo& Class) {
  void* obj = Root;
  const TClassInfo* cls = &Class;
  std::size_t start = 0;
  for (int depth = 0;; ++depth) {
    const std::size_t dot = e.Path.find('.', start);
    const std::string seg =
        e.Path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    const TClassInfo::TFoundProperty found = cls->Find(seg);
    if (dot == std::string::npos) {
      if (found.Prop == nullptr && found.Defined == nullptr) NoSuchProperty(seg);
      e.Target = found;
      return;
    }
    if (found.Prop == nullptr || found.Prop->Kind != pkClass || depth >= kMaxNesting)
      NoSuchProperty(seg);
    void* next = found.Prop->GetObject(cls->Upcast(obj, found.Hops));
    if (next == nullptr) NoSuchProperty(seg);
    e.Via.push_back({found.Prop, found.Hops});
    obj = next;
    cls = found.Prop->ObjectClass;
    start = dot + 1;
  }
}

std::optional<std::string> IdentOf(const TFilerValue& v) {
  switch (v.Type) {
    case vaIdent:
      return v.Text;
    case vaFalse:
      return std::string("False");
    case vaTrue:
      return std::string("True");
    case vaNil:
      return std::string("nil");
    case vaNull:
      return std::string("Null");
    default:
      return std::nullopt;
  }
}

std::int64_t OrdinalOf(const TPropInfo& p, const std::string& Ident) {
  for (std::size_t i = 0; i < p.EnumNames.size(); ++i)
    if (SameText(p.EnumNames[i], Ident)) return static_cast<std::int64_t>(i);
  InvalidValue();
}

void Convert(TEntry& e, TFilerValue&& v) {
  if (e.Target.Defined != nullptr) {
    if (v.Type != vaBinary) InvalidValue();
    e.Bytes = std::move(v.Bytes);
    return;
  }
  const TPropInfo& p = *e.Target.Prop;
  if (p.Kind == pkClass) InvalidValue();
  if (!p.HasSetter()) ERaise("Property is read-only");
  switch (p.Kind) {
    case pkInteger:
      if (!v.IsInteger() || v.Int < std::numeric_limits<std::int32_t>::min() ||
          v.Int > std::numeric_limits<std::int32_t>::max())
        InvalidValue();
      e.Ord = v.Int;
      break;
    case pkInt64:
      if (!v.IsInteger()) InvalidValue();
      e.Ord = v.Int;
      break;
    case pkEnumeration: {
      const auto ident = IdentOf(v);
      if (!ident) InvalidValue();
      e.Ord = OrdinalOf(p, *ident);
      break;
    }
    case pkSet:
      if (v.Type != vaSet) InvalidValue();
      e.Ord = 0;
      for (const auto& n : v.Names) e.Ord |= std::int64_t{1} << OrdinalOf(p, n);
      break;
    case pkFloat:
      if (v.IsInteger())
        e.Float = static_cast<double>(v.Int);
      else if (v.Type == vaExtended || v.Type == vaDouble || v.Type == vaSingle ||
               v.Type == vaCurrency || v.Type == vaDate)
        e.Float = v.Float;
      else
        InvalidValue();
      break;
    case pkString:
      if (!v.IsString()) InvalidValue();
      e.Text = std::move(v.Text);
      break;
    case pkReference: {
      // "nil" in any spelling is no component, as the writer codes it.
      const auto ident = IdentOf(v);
      if (!ident) InvalidValue();
      e.Text = SameText(*ident, "nil") ? std::string() : *ident;
      break;
    }
    case pkClass:
      break;
  }
}

std::string Context(const TClassInfo& Class, const std::string& Path) {
  return "Error reading " + Class.Name() + (Path.empty() ? "" : "." + VisibleText(Path)) + ": ";
}

std::vector<TEntry> Parse(TByteStream& Stream, void* Root, const TClassInfo& Class) {
  std::vector<TEntry> entries;
  TFilerReader r(Stream);
  std::string path;
  try {
    r.ReadSignature();
    std::uint8_t len = r.ReadByte();
    if ((len & 0xF0) == 0xF0) {  // prefix of inherited or positioned children
      if (len & ffChildPos) {
        if (!r.ReadValue().IsInteger()) InvalidValue();
      }
      len = r.ReadByte();
    }
    Stream.ReadChars(len);  // class name: the table decides
    r.ReadShortString();    // instance name: never taken from a stream
    for (;;) {
      len = r.ReadByte();
      if (len == 0) break;
      path = Stream.ReadChars(len);
      TEntry e;
      e.Path = path;
      Resolve(e, Root, Class);
      Convert(e, r.ReadValue());
      entries.push_back(std::move(e));
    }
    path.clear();
    if (r.ReadByte() != 0) ERaise("child components are not supported in this stream");
  } catch (const Exception& ex) {
    ERaise(Context(Class, path) + ex.what());
  }
  return entries;
}

// The object that a property path belongs to: the path without its last name.
std::string OwnerOf(const std::string& Path) {
  const std::size_t dot = Path.rfind('.');
  return dot == std::string::npos ? std::string() : Path.substr(0, dot);
}

// The data of a vector or matrix set its size and kind; what its sizing
// properties say besides is not applied (the data decide in the end anyway,
// and a size read before them would allocate for nothing).
void MarkSizedByData(std::vector<TEntry>& Entries) {
  std::vector<std::string> owners;
  for (const TEntry& e : Entries)
    if (e.Target.Defined != nullptr && e.Target.Defined->CarriesSize)
      owners.push_back(OwnerOf(e.Path));
  for (TEntry& e : Entries)
    if (e.Target.Prop != nullptr && e.Target.Prop->ValuesWith)
      e.SizedByData = std::find(owners.begin(), owners.end(), OwnerOf(e.Path)) != owners.end();
}

// Nothing read from a stream is trusted: a size without data would have the
// object allocate (and then compute on) values that no byte of the stream
// carries, so it may only keep or shrink the object.
void CheckSize(const TPropInfo& p, const void* Part, std::int64_t Value) {
  const std::int64_t held = p.ValuesWith(Part, p.GetOrd(Part));
  const std::int64_t asked = p.ValuesWith(Part, Value);
  if (asked > held)
    ERaise(std::to_string(Value) + " asks for " + std::to_string(asked) +
           " values, but the stream carries no data for them (it holds " + std::to_string(held) +
           ")");
}

void Apply(TEntry& e, void* Root, const TClassInfo& Class) {
  void* obj = Root;
  const TClassInfo* cls = &Class;
  for (const TStep& s : e.Via) {
    obj = s.Prop->GetObject(cls->Upcast(obj, s.Hops));
    if (obj == nullptr) NoSuchProperty(s.Prop->Name);
    cls = s.Prop->ObjectClass;
  }
  void* part = cls->Upcast(obj, e.Target.Hops);
  if (e.Target.Defined != nullptr) {
    TMemoryStream blob(std::move(e.Bytes));
    e.Target.Defined->Read(part, blob);
    return;
  }
  const TPropInfo& p = *e.Target.Prop;
  if (e.SizedByData) return;
  if (p.ValuesWith) CheckSize(p, part, e.Ord);
  switch (p.Kind) {
    case pkInteger:
    case pkInt64:
    case pkEnumeration:
    case pkSet:
      p.SetOrd(part, e.Ord);
      break;
    case pkFloat:
      p.SetFloat(part, e.Float);
      break;
    case pkString:
    case pkReference:
      p.SetString(part, e.Text);
      break;
    case pkClass:
      break;
  }
}

void ApplyAll(std::vector<TEntry>& Entries, const TStreamRoot& Root) {
  for (TEntry& e : Entries) {
    try {
      Apply(e, Root.Instance, *Root.Class);
    } catch (const Exception& ex) {
      ERaise(Context(*Root.Class, e.Path) + ex.what());
    } catch (const std::bad_alloc&) {
      ERaise(Context(*Root.Class, e.Path) + kNoMemory);
    }
  }
}

// Puts the snapshot back value by value; what still fails is left, since the
// caller is already reporting the first failure.
void Restore(TMemoryStream& Snapshot, const TStreamRoot& Root) noexcept {
  try {
    Snapshot.SetPosition(0);
    std::vector<TEntry> entries = Parse(Snapshot, Root.Instance, *Root.Class);
    for (TEntry& e : entries) {
      try {
        Apply(e, Root.Instance, *Root.Class);
      } catch (...) {
        // This value stays as the failed load left it; the others go back.
      }
    }
  } catch (...) {
    // The snapshot itself cannot be read back: nothing more to restore.
  }
}

class TLoadingGuard {
 public:
  explicit TLoadingGuard(const TStreamRoot& Root) : root_(Root) {
    if (root_.SetLoading) root_.SetLoading(true);
  }
  ~TLoadingGuard() {
    if (!root_.SetLoading) return;
    try {
      root_.SetLoading(false);
    } catch (...) {
      // May run while an exception unwinds: a second one would end the program.
    }
  }
  TLoadingGuard(const TLoadingGuard&) = delete;
  TLoadingGuard& operator=(const TLoadingGuard&) = delete;

 private:
  const TStreamRoot& root_;
};

void ResetObject(void* Instance, const TClassInfo& Class, int Depth) {
  if (Depth > kMaxNesting) ERaise(Class.Name() + ": objects nested too deeply to reset");
  const auto chain = Class.Chain();
  for (std::size_t level = 0; level < chain.size(); ++level) {
    void* part = Class.Upcast(Instance, chain.size() - 1 - level);
    for (const TPropInfo& p : chain[level]->OwnProperties()) {
      if (!p.IsStored(part)) continue;
      switch (p.Kind) {
        case pkInteger:
        case pkEnumeration:
        case pkSet:
          if (p.Default && p.SetOrd) p.SetOrd(part, *p.Default);
          break;
        case pkInt64:
          if (p.SetOrd) p.SetOrd(part, 0);
          break;
        case pkFloat:
          if (p.SetFloat) p.SetFloat(part, 0.0);
          break;
        case pkString:
          if (p.SetString) p.SetString(part, std::string());
          break;
        case pkClass:
          if (void* nested = p.GetObject(part)) ResetObject(nested, *p.ObjectClass, Depth + 1);
          break;
        case pkReference:
          break;
      }
    }
  }
}

}  // namespace

void WriteComponentStream(TByteStream& Stream, const void* Instance, const TClassInfo& Class,
                          const std::string& InstanceName) {
  WriteComponent(Stream, Instance, Class, InstanceName, TWriteScope::Changed);
}

void ReadComponentStream(TByteStream& Stream, const TStreamRoot& Root, TReadMode Mode) {
  if (Root.Instance == nullptr || Root.Class == nullptr)
    ERaise("ReadComponentStream: no object to read into");
  std::vector<TEntry> entries = Parse(Stream, Root.Instance, *Root.Class);
  MarkSizedByData(entries);

  TMemoryStream snapshot;
  WriteComponent(snapshot, Root.Instance, *Root.Class, "", TWriteScope::Everything);

  TLoadingGuard loading(Root);
  try {
    if (Mode == rmResetToDefaults) ResetObject(Root.Instance, *Root.Class, 0);
    ApplyAll(entries, Root);
    if (Root.Check) Root.Check();
  } catch (...) {
    Restore(snapshot, Root);
    throw;
  }
  if (Root.Loaded) Root.Loaded();
}

void WriteSettingsStream(TByteStream& Stream, const void* Instance, const TClassInfo& Class) {
  WriteStreamString(Stream, Class.Name());
  WriteComponent(Stream, Instance, Class, "", TWriteScope::Changed);
}

std::string ReadSettingsClassName(TByteStream& Stream) { return ReadStreamString(Stream, 254); }

void ReadSettingsStream(TByteStream& Stream, const TStreamRoot& Root, TReadMode Mode) {
  if (Root.Class == nullptr) ERaise("ReadSettingsStream: no object to read into");
  const std::string stored = ReadSettingsClassName(Stream);
  if (stored != Root.Class->Name())
    ERaise("Data format type missmatch: " + VisibleText(stored) + " <> " + Root.Class->Name());
  ReadComponentStream(Stream, Root, Mode);
}

void ResetToDefaults(void* Instance, const TClassInfo& Class) { ResetObject(Instance, Class, 0); }

}  // namespace orb
