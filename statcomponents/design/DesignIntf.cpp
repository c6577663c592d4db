/*
 * Keeps the designer's registrations in three vectors that are only appended to: palette pages
 * with their class names, property-editor entries and component-editor entries. Lookups scan these
 * vectors and call the stored factory. For editors the newest entry is checked first, so a later
 * registration overrides an earlier one without removing it. Class matching walks the component's
 * ClassInfo parent chain by name.
 */
#include "statcomponents/design/DesignIntf.h"

#include <algorithm>

namespace orb {

namespace {

// Whether the component's class is Name or derives from it.
bool IsOfClass(const TQrmComponent& Component, const std::string& Name) {
  // Walks from the component's own class up through each parent until Parent() gives nullptr, so a
  // match anywhere in the chain counts.
  for (const TClassInfo* c = &Component.ClassInfo(); c != nullptr; c = c->Parent())
    if (c->Name() == Name) return true;
  return false;
}

}  // namespace

std::string TComponentEditor::GetVerb(int) const { return {}; }

void TComponentEditor::ExecuteVerb(int) {}

void TDesignRegistry::RegisterComponents(const std::string& Page,
                                         const std::vector<std::string>& Classes) {
  auto it =
      std::find_if(pages_.begin(), pages_.end(), [&](const TPage& p) { return p.Name == Page; });
  // A page is made on its first registration and keeps its place; its classes are appended without
  // removing duplicates.
  if (it == pages_.end()) it = pages_.insert(pages_.end(), TPage{Page, {}});
  it->Classes.insert(it->Classes.end(), Classes.begin(), Classes.end());
}

std::vector<std::string> TDesignRegistry::PalettePages() const {
  std::vector<std::string> names;
  for (const TPage& p : pages_) names.push_back(p.Name);
  return names;
}

std::vector<std::string> TDesignRegistry::Palette(const std::string& Page) const {
  for (const TPage& p : pages_)
    if (p.Name == Page) return p.Classes;
  return {};
}

void TDesignRegistry::RegisterPropertyEditor(const std::string& TypeName,
                                             const std::string& ComponentClass,
                                             const std::string& PropertyName,
                                             TPropertyEditorFactory Factory) {
  propertyEditors_.push_back({TypeName, ComponentClass, PropertyName, std::move(Factory)});
}

std::unique_ptr<TPropertyEditor> TDesignRegistry::CreatePropertyEditor(
    const std::string& TypeName, TQrmComponent* Component, const std::string& PropertyName) const {
  // Scanned from the back so the entry registered last wins: a catch-all editor registered after a
  // class-specific one overrides it, and the reverse also holds.
  for (auto it = propertyEditors_.rbegin(); it != propertyEditors_.rend(); ++it) {
    if (it->TypeName != TypeName) continue;
    // An entry bound to a class never matches a null component.
    if (!it->ComponentClass.empty() &&
        (Component == nullptr || !IsOfClass(*Component, it->ComponentClass)))
      continue;
    if (!it->PropertyName.empty() && it->PropertyName != PropertyName) continue;
    return it->Factory(Component, PropertyName);
  }
  return nullptr;
}

void TDesignRegistry::RegisterComponentEditor(const std::string& ComponentClass,
                                              TComponentEditorFactory Factory) {
  componentEditors_.push_back({ComponentClass, std::move(Factory)});
}

std::unique_ptr<TComponentEditor> TDesignRegistry::CreateComponentEditor(
    TQrmComponent& Component, TDesignerHooks* Designer) const {
  // The class nearest the component wins before registration order: an editor for the component's
  // own class beats a later one for its parent, and within one class the last registered wins.
  for (const TClassInfo* c = &Component.ClassInfo(); c != nullptr; c = c->Parent()) {
    for (auto it = componentEditors_.rbegin(); it != componentEditors_.rend(); ++it)
      if (it->ComponentClass == c->Name()) return it->Factory(Component, Designer);
  }
  return nullptr;
}

std::vector<std::string> TDesignRegistry::ComponentEditorClasses() const {
  std::vector<std::string> names;
  for (const TEditorEntry& e : componentEditors_) names.push_back(e.ComponentClass);
  return names;
}

}  // namespace orb
