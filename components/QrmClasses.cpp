/*
 * Keeps the two name-keyed class registries as function-local statics, so each is built on its
 * first use, and runs this library's registration and its reverse. CreateComponentFromStream reads
 * the class name at the head of a settings stream, creates an object of that class, rewinds the
 * stream and lets the object read all of it.
 */
#include "components/QrmClasses.h"

#include "components/OrbanumTee.h"
#include "components/chart/ChartGallery.h"
#include "components/chart/StatSeries.h"
#include "numeric/MathCore.h"

namespace orb {

TComponentClassRegistry& ComponentClasses() {
  static TComponentClassRegistry registry;
  return registry;
}

TEditorFormRegistry& EditorFormClasses() {
  static TEditorFormRegistry registry;
  return registry;
}

void RegisterQrmToolsClasses() {
  RegisterComponentClass<TQrmComponent>();
  RegisterChartClasses();
  RegisterStatSeriesClasses();
  RegisterOrbanumTee();
}

void UnregisterQrmToolsClasses() {
  UnregisterOrbanumTee();
  UnregisterStatSeriesClasses();
  UnregisterChartClasses();
}

std::unique_ptr<TQrmComponent> CreateComponentFromStream(TByteStream& Stream) {
  const std::int64_t start = Stream.Position();
  const std::string name = ReadSettingsClassName(Stream);
  std::unique_ptr<TQrmComponent> component = ComponentClasses().Create(name, nullptr);
  if (component == nullptr) ERaise("Class " + name + " not found");
  // LoadFromStream gets the stream from its head, so it reads the class name again with the
  // settings.
  Stream.SetPosition(start);
  component->LoadFromStream(Stream);
  return component;
}

}  // namespace orb
