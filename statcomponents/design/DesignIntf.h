// The small registration layer through which a form designer would offer
// the components: a palette of component classes by page, component editors
// (context-menu verbs and the double-click action on a component), property
// editors by property type, and the hooks a designer gives the editors.
//
// No form designer ships with this system; a program that designs forms
// implements TDesignerHooks, calls a package's Register with its registry
// and asks the registry what to show.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "components/QrmBaseComp.h"

namespace orb {

// What the designer of the form being edited offers the editors.
class TDesignerHooks {
 public:
  virtual ~TDesignerHooks() = default;
  // The form being designed has changed (it is to be saved again).
  virtual void Modified() = 0;
};

// The editor of one component in the designer. Here: no verbs, and verbs
// and Edit do nothing; a registered editor overrides them.
class TComponentEditor {
 public:
  TComponentEditor(TQrmComponent& Component, TDesignerHooks* Designer)
      : component_(Component), designer_(Designer) {}
  virtual ~TComponentEditor() = default;
  TComponentEditor(const TComponentEditor&) = delete;
  TComponentEditor& operator=(const TComponentEditor&) = delete;

  TQrmComponent& Component() const { return component_; }
  // nullptr when the editor runs without a designer.
  TDesignerHooks* Designer() const { return designer_; }

  // The verbs of the component's context menu, by index; "-" is a separator.
  virtual int GetVerbCount() const { return 0; }
  // "" outside 0 .. GetVerbCount() - 1.
  virtual std::string GetVerb(int Index) const;
  virtual void ExecuteVerb(int Index);
  // The designer's double-click on the component.
  virtual void Edit() {}

 private:
  TQrmComponent& component_;
  TDesignerHooks* designer_;
};

// How the designer's property list shows and edits a property.
enum TPropertyAttribute : int {
  paValueList,      // a list of values to choose from
  paSubProperties,  // an expandable entry of the object's own properties
  paDialog,         // edited in a dialog of its own
  paReadOnly        // the entry's text is not edited
};
using TPropertyAttributes = std::set<TPropertyAttribute>;

// The editor of one property of one component. Here: no attributes.
class TPropertyEditor {
 public:
  TPropertyEditor(TQrmComponent* Component, std::string PropertyName)
      : component_(Component), propertyName_(std::move(PropertyName)) {}
  virtual ~TPropertyEditor() = default;
  TPropertyEditor(const TPropertyEditor&) = delete;
  TPropertyEditor& operator=(const TPropertyEditor&) = delete;

  TQrmComponent* Component() const { return component_; }
  const std::string& PropertyName() const { return propertyName_; }
  virtual TPropertyAttributes GetAttributes() const { return {}; }

 private:
  TQrmComponent* component_;
  std::string propertyName_;
};

// What a package registers with a designer.
class TDesignRegistry {
 public:
  using TComponentEditorFactory =
      std::function<std::unique_ptr<TComponentEditor>(TQrmComponent&, TDesignerHooks*)>;
  using TPropertyEditorFactory =
      std::function<std::unique_ptr<TPropertyEditor>(TQrmComponent*, const std::string&)>;

  // Appends the classes (by class name) to the palette page, made when new.
  void RegisterComponents(const std::string& Page, const std::vector<std::string>& Classes);
  // The pages in the order they were made; a page's classes in the order
  // they were registered ({} for a page that does not exist).
  std::vector<std::string> PalettePages() const;
  std::vector<std::string> Palette(const std::string& Page) const;

  // The editor of every property of type TypeName on ComponentClass (""
  // for any class) named PropertyName ("" for any name).
  void RegisterPropertyEditor(const std::string& TypeName, const std::string& ComponentClass,
                              const std::string& PropertyName, TPropertyEditorFactory Factory);
  // The editor registered last that fits (the class or one it derives
  // from); nullptr when none does.
  std::unique_ptr<TPropertyEditor> CreatePropertyEditor(const std::string& TypeName,
                                                        TQrmComponent* Component,
                                                        const std::string& PropertyName) const;

  // The editor of a component class and of the classes derived from it.
  void RegisterComponentEditor(const std::string& ComponentClass, TComponentEditorFactory Factory);
  // The editor of the nearest class of the component's chain; nullptr when
  // none is registered.
  std::unique_ptr<TComponentEditor> CreateComponentEditor(TQrmComponent& Component,
                                                          TDesignerHooks* Designer) const;
  // The classes with a component editor, in the order registered.
  std::vector<std::string> ComponentEditorClasses() const;

 private:
  struct TPage {
    std::string Name;
    std::vector<std::string> Classes;
  };
  struct TPropertyEntry {
    std::string TypeName, ComponentClass, PropertyName;
    TPropertyEditorFactory Factory;
  };
  struct TEditorEntry {
    std::string ComponentClass;
    TComponentEditorFactory Factory;
  };
  std::vector<TPage> pages_;
  std::vector<TPropertyEntry> propertyEditors_;
  std::vector<TEditorEntry> componentEditors_;
};

}  // namespace orb
