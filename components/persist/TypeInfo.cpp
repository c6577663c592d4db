/*
 * Answers questions about a class's reflection table by walking the parent_ links from a class up
 * to its root. Find counts the hops it climbs before it finds a name, and Upcast takes that count
 * to reach the declaring class's part of an object, so the two are used together. CheckNewName
 * runs Find before a name is added, so each name is unique across the whole chain.
 */
#include "components/persist/TypeInfo.h"

#include <algorithm>

#include "components/persist/Filer.h"

namespace orb {

bool TPropInfo::HasSetter() const {
  switch (Kind) {
    case pkInteger:
    case pkInt64:
    case pkEnumeration:
    case pkSet:
      // The ordinal kinds share SetOrd, which is empty when the builder was given a null setter,
      // making the property read-only.
      return static_cast<bool>(SetOrd);
    case pkFloat:
      return static_cast<bool>(SetFloat);
    case pkString:
    case pkReference:
      return static_cast<bool>(SetString);
    // Owned objects are read and written in place through GetObject, so they never count as having
    // a setter.
    case pkClass:
      return false;
  }
  return false;
}

const std::string& TClassInfo::EditorClass() const {
  const TClassInfo* c = this;
  while (c->editorClass_.empty() && c->parent_ != nullptr) c = c->parent_;
  return c->editorClass_;
}

bool TClassInfo::InheritsFrom(const TClassInfo& Other) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
    if (c == &Other) return true;
  return false;
}

std::vector<const TClassInfo*> TClassInfo::Chain() const {
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_) chain.push_back(c);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

void* TClassInfo::Upcast(void* Instance, std::size_t Hops) const {
  const TClassInfo* c = this;
  for (std::size_t i = 0; i < Hops && c != nullptr; ++i) {
    // Each step applies the current class's own conversion to its parent. For example, two hops
    // from C (parent B, grandparent A) convert C to B, then B to A.
    Instance = c->toParent_(Instance);
    c = c->parent_;
  }
  return Instance;
}

TClassInfo::TFoundProperty TClassInfo::Find(const std::string& Name) const {
  TFoundProperty found;
  std::size_t hops = 0;
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_, ++hops)
    for (const auto& p : c->props_)
      if (SameText(p.Name, Name)) return {&p, nullptr, hops};
  // Defined names are searched only after every published name of the whole chain, so a published
  // property in an ancestor wins over a defined one here.
  hops = 0;
  for (const TClassInfo* c = this; c != nullptr; c = c->parent_, ++hops)
    for (const auto& d : c->defined_)
      if (SameText(d.Name, Name)) return {nullptr, &d, hops};
  return found;
}

void TClassInfo::CheckNewName(const std::string& Name) const {
  // Dots are refused because owned objects' properties are stored as "Prop.Sub"; 255 is the limit
  // of a short string's length byte.
  const bool valid = !Name.empty() && Name.size() <= 255 && Name.find('.') == std::string::npos;
  const TFoundProperty f = Find(Name);
  if (!valid || f.Prop != nullptr || f.Defined != nullptr)
    throw std::logic_error(name_ + ": property name \"" + Name +
                           "\" is empty, dotted or declared twice");
}

}  // namespace orb
