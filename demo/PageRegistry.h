// Example pages are found by the class name that the catalogue gives. The
// program fills one registry at start-up by an explicit call, so that no
// page depends on a static initializer surviving the link.
#pragma once

#include <QWidget>

#include "components/ClassRegistry.h"

namespace orb {

// A page is constructed with the widget that will host it as its parent.
using TPageRegistry = TClassRegistry<QWidget, QWidget*>;

// Registers a page class under its own C++ name, so the catalogue's name and
// the class can never drift apart.
#define ORB_REGISTER_PAGE(registry, PageClass) (registry).Register<PageClass>(#PageClass)

// Registers every example page of the program.
void RegisterDemoPages(TPageRegistry& registry);

}  // namespace orb
