// The registries by class name of this layer: components (for loading a
// settings stream into a new object of its stored class, and for templates)
// and editor forms (the dialog launcher creates the form that a component's
// EditorClass names). Each library registers its classes from an explicit
// registration function that the program and the tests call.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "components/ClassRegistry.h"
#include "components/QrmBaseComp.h"

namespace orb {

// Factories take the owner of the new component.
using TComponentClassRegistry = TClassRegistry<TQrmComponent, QObject*>;
// Factories take the parent widget of the new form.
using TEditorFormRegistry = TClassRegistry<QWidget, QWidget*>;

TComponentClassRegistry& ComponentClasses();
TEditorFormRegistry& EditorFormClasses();

// Registers a component class under its table's name.
template <class C>
void RegisterComponentClass() {
  ComponentClasses().Register<C>(C::StaticClassInfo().Name());
}

// Registers the classes of this library; repeated calls change nothing.
void RegisterQrmToolsClasses();
// Removes the galleries' entries and plug-ins again (shutdown).
void UnregisterQrmToolsClasses();

// Creates an object (without owner) of the class named at the head of a
// settings stream and reads the stream into it. An unregistered name raises
// "Class <name> not found" and leaves the stream after the name.
std::unique_ptr<TQrmComponent> CreateComponentFromStream(TByteStream& Stream);

}  // namespace orb
