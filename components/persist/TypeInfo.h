// Reflection tables of published properties: per class its name, its parent,
// its published properties in declaration order (kind, declared default,
// stored flag, enumeration names, getter, setter) and its defined binary
// properties. The component streams are written and read from these tables
// alone, so a class becomes streamable by declaring its table:
//
// clang-format off
//   const TClassInfo& TQrmAnova::StaticClassInfo() {
//     static const TClassInfo info =
//         TClassBuilder<TQrmAnova, TQrmComponent>("TQrmAnova", TQrmComponent::StaticClassInfo())
//             .Boolean("AutoUpdate", &TQrmAnova::AutoUpdate, &TQrmAnova::SetAutoUpdate)
//                 .Default(false)
//             .Float("Alpha", &TQrmAnova::Alpha, &TQrmAnova::SetAlpha)
//             .Object("Data", &TQrmAnova::Data, QrmClassInfo())
//             .Build();
//     return info;
//   }
// clang-format on
//
// Getters and setters are member functions or callables taking the object;
// setters may return anything (chaining setters return the object). A setter
// given as nullptr makes a read-only property, which is not streamed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "numeric/ByteStream.h"

namespace orb {

class TClassInfo;

// The host's property kinds that the components use. Booleans are
// enumerations with the names False and True; a reference names another
// component (stored as an identifier, never owned).
enum TPropKind : int {
  pkInteger,  // 32-bit
  pkInt64,
  pkEnumeration,  // ordinal 0 .. names-1
  pkSet,          // bit i = element i, at most 32 elements
  pkFloat,        // double, stored as a 10-byte extended
  pkString,
  pkClass,  // an owned persistent object: its properties are stored as "Prop.Sub"
  pkReference,
};

struct TPropInfo {
  std::string Name;
  TPropKind Kind = pkInteger;
  // Declared default of integer, enumeration and set properties; without one
  // the property is always written. Other kinds have the host's implicit
  // defaults: 0 for floats and 64-bit integers, "" for strings and
  // references, no object for classes.
  std::optional<std::int64_t> Default;
  std::vector<std::string> EnumNames;         // enumeration values or set elements by ordinal
  const TClassInfo* ObjectClass = nullptr;    // pkClass
  std::function<bool(const void*)> StoredIf;  // empty: always stored

  std::function<std::int64_t(const void*)> GetOrd;  // integer, int64, enumeration, set
  std::function<void(void*, std::int64_t)> SetOrd;
  std::function<double(const void*)> GetFloat;
  std::function<void(void*, double)> SetFloat;
  std::function<std::string(const void*)> GetString;  // string; reference: the name or ""
  std::function<void(void*, const std::string&)> SetString;
  std::function<void*(void*)> GetObject;  // pkClass; nullptr when there is none
  // A property that sizes its object (a vector's Length, a matrix's Rows):
  // the number of stored values the object holds with the given value. A
  // stream may not make the object hold more values than its data carry.
  std::function<std::int64_t(const void*, std::int64_t)> ValuesWith;

  bool IsStored(const void* Instance) const { return !StoredIf || StoredIf(Instance); }
  bool HasSetter() const;
};

// A property the class defines beyond its published ones, written as a binary
// blob (the host's DefineBinaryProperty): the writer fills a stream, the
// reader is handed a stream holding exactly the stored bytes.
struct TDefinedBinary {
  std::string Name;
  std::function<bool(const void*)> HasData;  // empty: always written
  std::function<void(const void*, TByteStream&)> Write;
  std::function<void(void*, TByteStream&)> Read;
  // The data set the object's size and kind themselves, so the sizing
  // properties of an object whose data are in the stream are not applied.
  bool CarriesSize = false;
};

class TClassInfo {
 public:
  const std::string& Name() const { return name_; }
  const TClassInfo* Parent() const { return parent_; }
  std::type_index Type() const { return type_; }
  // Only the properties this class declares; see Chain() for the inherited ones.
  const std::vector<TPropInfo>& OwnProperties() const { return props_; }
  const std::vector<TDefinedBinary>& OwnDefined() const { return defined_; }
  // The registered name of the class's editor form, inherited when the class
  // names none; "" when no class of the chain names one.
  const std::string& EditorClass() const;
  bool InheritsFrom(const TClassInfo& Other) const;

  // The classes from the root of the hierarchy down to this one.
  std::vector<const TClassInfo*> Chain() const;
  // The pointer to the part of Instance (an object of this class) that is an
  // object of the class Hops levels up.
  void* Upcast(void* Instance, std::size_t Hops) const;
  const void* Upcast(const void* Instance, std::size_t Hops) const {
    return Upcast(const_cast<void*>(Instance), Hops);
  }

  struct TFoundProperty {
    const TPropInfo* Prop = nullptr;
    const TDefinedBinary* Defined = nullptr;
    std::size_t Hops = 0;  // from this class up to the declaring one
  };
  // Published properties first, then defined ones, by ASCII case-insensitive
  // name like the host; nothing found gives both pointers null.
  TFoundProperty Find(const std::string& Name) const;

 private:
  template <class, class>
  friend class TClassBuilder;
  TClassInfo(std::string Name, const TClassInfo* Parent, std::type_index Type,
             void* (*ToParent)(void*))
      : name_(std::move(Name)), parent_(Parent), type_(Type), toParent_(ToParent) {}
  void CheckNewName(const std::string& Name) const;

  std::string name_;
  const TClassInfo* parent_;
  std::type_index type_;
  void* (*toParent_)(void*);
  std::vector<TPropInfo> props_;
  std::vector<TDefinedBinary> defined_;
  std::string editorClass_;
};

// Declares the table of class T whose parent class (for inherited published
// properties) is Parent, or no parent when Parent is void. A name declared
// twice in the chain, an enumeration without names or an object property
// whose table is of another class throws std::logic_error at Build time.
template <class T, class Parent = void>
class TClassBuilder {
 public:
  explicit TClassBuilder(std::string Name) requires std::is_void_v<Parent>
      : info_(new TClassInfo(std::move(Name), nullptr, typeid(T), nullptr)) {}

  TClassBuilder(std::string Name, const TClassInfo& ParentInfo) requires(!std::is_void_v<Parent>)
      : info_(new TClassInfo(std::move(Name), &ParentInfo, typeid(T), &ToParent)) {
    static_assert(std::is_base_of_v<Parent, T>, "the parent must be a base class");
    if (ParentInfo.Type() != typeid(Parent))
      throw std::logic_error(info_->Name() + ": the parent table is not that of its parent class");
  }

  template <class G, class S>
  TClassBuilder& Integer(std::string Name, G Getter, S Setter) {
    return AddOrd(std::move(Name), pkInteger, {}, std::move(Getter), std::move(Setter));
  }
  template <class G, class S>
  TClassBuilder& Int64(std::string Name, G Getter, S Setter) {
    return AddOrd(std::move(Name), pkInt64, {}, std::move(Getter), std::move(Setter));
  }
  template <class G, class S>
  TClassBuilder& Boolean(std::string Name, G Getter, S Setter) {
    return AddOrd(std::move(Name), pkEnumeration, {"False", "True"}, std::move(Getter),
                  std::move(Setter));
  }
  template <class G, class S>
  TClassBuilder& Enumeration(std::string Name, G Getter, S Setter, std::vector<std::string> Names) {
    return AddOrd(std::move(Name), pkEnumeration, std::move(Names), std::move(Getter),
                  std::move(Setter));
  }
  // The names as a table of the enumeration's own header declares them.
  template <class G, class S, std::size_t N>
  TClassBuilder& Enumeration(std::string Name, G Getter, S Setter,
                             const std::array<std::string_view, N>& Names) {
    return Enumeration(std::move(Name), std::move(Getter), std::move(Setter),
                       std::vector<std::string>(Names.begin(), Names.end()));
  }
  // The value is a bit mask: element i of Names is bit i.
  template <class G, class S>
  TClassBuilder& Set(std::string Name, G Getter, S Setter, std::vector<std::string> Names) {
    return AddOrd(std::move(Name), pkSet, std::move(Names), std::move(Getter), std::move(Setter));
  }
  template <class G, class S>
  TClassBuilder& Float(std::string Name, G Getter, S Setter) {
    TPropInfo p = Begin(std::move(Name), pkFloat);
    p.GetFloat = [Getter](const void* o) {
      return static_cast<double>(std::invoke(Getter, Obj(o)));
    };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetFloat = [Setter](void* o, double v) { std::invoke(Setter, *static_cast<T*>(o), v); };
    return Add(std::move(p));
  }
  template <class G, class S>
  TClassBuilder& String(std::string Name, G Getter, S Setter) {
    return AddText(std::move(Name), pkString, std::move(Getter), std::move(Setter));
  }
  // Get and Set deal in the referenced component's name ("" for none).
  template <class G, class S>
  TClassBuilder& Reference(std::string Name, G Getter, S Setter) {
    return AddText(std::move(Name), pkReference, std::move(Getter), std::move(Setter));
  }
  // An owned persistent object: Get returns a pointer or a reference to it;
  // Class is its table. Its properties are read and written in place.
  template <class G>
  TClassBuilder& Object(std::string Name, G Getter, const TClassInfo& Class) {
    using R = std::invoke_result_t<G, T&>;
    using N = std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<R>>>;
    if (Class.Type() != typeid(N))
      throw std::logic_error(info_->Name() + "." + Name +
                             ": the table is not that of the object's class");
    TPropInfo p = Begin(std::move(Name), pkClass);
    p.ObjectClass = &Class;
    p.GetObject = [Getter](void* o) -> void* {
      decltype(auto) r = std::invoke(Getter, *static_cast<T*>(o));
      if constexpr (std::is_pointer_v<std::remove_cvref_t<R>>)
        return const_cast<void*>(static_cast<const void*>(r));
      else
        return const_cast<void*>(static_cast<const void*>(std::addressof(r)));
    };
    return Add(std::move(p));
  }

  // Modifiers of the property declared last.
  TClassBuilder& Default(std::int64_t Value) {
    TPropInfo& p = Last();
    if (p.Kind != pkInteger && p.Kind != pkEnumeration && p.Kind != pkSet)
      throw std::logic_error(info_->Name() + "." + p.Name +
                             ": only ordinal properties declare defaults");
    if (p.Kind == pkEnumeration &&
        (Value < 0 || Value >= static_cast<std::int64_t>(p.EnumNames.size())))
      throw std::logic_error(info_->Name() + "." + p.Name + ": default outside the enumeration");
    p.Default = Value;
    return *this;
  }
  TClassBuilder& Stored(bool IsStored) {
    Last().StoredIf = [IsStored](const void*) { return IsStored; };
    return *this;
  }
  template <class P>
  TClassBuilder& StoredIf(P Predicate) {
    Last().StoredIf = [Predicate](const void* o) {
      return static_cast<bool>(std::invoke(Predicate, Obj(o)));
    };
    return *this;
  }

  // Marks the property declared last as one that sizes the object: Values
  // (const T&, value) gives the number of stored values it then holds.
  template <class F>
  TClassBuilder& Sizes(F Values) {
    TPropInfo& p = Last();
    if (!p.SetOrd) throw std::logic_error(info_->Name() + "." + p.Name + ": no ordinal setter");
    p.ValuesWith = [Values](const void* o, std::int64_t v) {
      return static_cast<std::int64_t>(std::invoke(Values, Obj(o), v));
    };
    return *this;
  }

  // Write(const T&, TByteStream&), Read(T&, TByteStream&), HasData(const T&).
  template <class W, class R>
  TClassBuilder& Binary(std::string Name, W Write, R Read) {
    return Binary(std::move(Name), std::move(Write), std::move(Read),
                  [](const T&) { return true; });
  }
  template <class W, class R, class H>
  TClassBuilder& Binary(std::string Name, W Write, R Read, H HasData) {
    info_->CheckNewName(Name);
    TDefinedBinary d;
    d.Name = std::move(Name);
    d.Write = [Write](const void* o, TByteStream& s) { std::invoke(Write, Obj(o), s); };
    d.Read = [Read](void* o, TByteStream& s) { std::invoke(Read, *static_cast<T*>(o), s); };
    d.HasData = [HasData](const void* o) {
      return static_cast<bool>(std::invoke(HasData, Obj(o)));
    };
    info_->defined_.push_back(std::move(d));
    return *this;
  }

  // The binary property declared last sets the object's size and kind.
  TClassBuilder& CarriesSize() {
    if (info_->defined_.empty())
      throw std::logic_error(info_->Name() + ": no binary property to modify");
    info_->defined_.back().CarriesSize = true;
    return *this;
  }

  TClassBuilder& EditorClass(std::string Name) {
    info_->editorClass_ = std::move(Name);
    return *this;
  }

  TClassInfo Build() { return std::move(*info_); }

 private:
  static void* ToParent(void* o) {
    if constexpr (std::is_void_v<Parent>)
      return o;
    else
      return static_cast<Parent*>(static_cast<T*>(o));
  }
  // Getters are called on a non-const object so that non-const getters serve too.
  static T& Obj(const void* o) { return *const_cast<T*>(static_cast<const T*>(o)); }

  TPropInfo Begin(std::string Name, TPropKind Kind) {
    info_->CheckNewName(Name);
    TPropInfo p;
    p.Name = std::move(Name);
    p.Kind = Kind;
    return p;
  }
  TClassBuilder& Add(TPropInfo p) {
    info_->props_.push_back(std::move(p));
    return *this;
  }
  TPropInfo& Last() {
    if (info_->props_.empty()) throw std::logic_error(info_->Name() + ": no property to modify");
    return info_->props_.back();
  }

  template <class G, class S>
  TClassBuilder& AddOrd(std::string Name, TPropKind Kind, std::vector<std::string> Names, G Getter,
                        S Setter) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
    TPropInfo p = Begin(std::move(Name), Kind);
    if ((Kind == pkEnumeration && Names.empty()) ||
        (Kind == pkSet && (Names.empty() || Names.size() > 32)))
      throw std::logic_error(info_->Name() + "." + p.Name +
                             ": enumerations need 1, sets 1 to 32 names");
    p.EnumNames = std::move(Names);
    p.GetOrd = [Getter](const void* o) {
      return static_cast<std::int64_t>(std::invoke(Getter, Obj(o)));
    };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetOrd = [Setter](void* o, std::int64_t v) {
        std::invoke(Setter, *static_cast<T*>(o), static_cast<V>(v));
      };
    return Add(std::move(p));
  }
  template <class G, class S>
  TClassBuilder& AddText(std::string Name, TPropKind Kind, G Getter, S Setter) {
    TPropInfo p = Begin(std::move(Name), Kind);
    p.GetString = [Getter](const void* o) { return std::string(std::invoke(Getter, Obj(o))); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetString = [Setter](void* o, const std::string& v) {
        std::invoke(Setter, *static_cast<T*>(o), v);
      };
    return Add(std::move(p));
  }

  std::unique_ptr<TClassInfo> info_;
};

}  // namespace orb
