// The host's binary component stream ("TPF0") of one object described by a
// reflection table, and the settings stream (the content of a ".cfg" file)
// that tags it with the class name.
//
// Component stream: signature, class name, instance name (short strings),
// the property list (name, value; nested objects as "Prop.Sub"; defined
// binary properties after the published ones of each object), an empty name
// ending the properties and an empty name ending the (always empty) list of
// child components.
#pragma once

#include <functional>
#include <string>

#include "components/persist/TypeInfo.h"
#include "numeric/ByteStream.h"

namespace orb {

// The object a stream is read into: Instance points at an object of exactly
// the class of Class. SetLoading and Loaded are optional.
struct TStreamRoot {
  void* Instance = nullptr;
  const TClassInfo* Class = nullptr;
  std::function<void(bool)> SetLoading;  // the host's loading state, set while values are applied
  // Runs, still loading, once every value is applied; raising puts the
  // object back as it was, so that a load can refuse what it has read.
  std::function<void()> Check;
  std::function<void()> Loaded;  // runs once after a successful read
};

enum TReadMode : int {
  rmKeepOthers,       // properties missing from the stream keep their values
  rmResetToDefaults,  // they are reset first (ResetToDefaults), as assignment needs
};

// Writes the stored properties that differ from their defaults.
void WriteComponentStream(TByteStream& Stream, const void* Instance, const TClassInfo& Class,
                          const std::string& InstanceName = "");

// Reads a component stream into an existing object. The whole stream is read
// and checked against the table before the object is touched; then, with the
// loading state set, the values go through the setters in stream order. If a
// setter or a binary reader raises, the published state is put back as it
// was before the call. The stored class and instance names are not used.
// The sizing properties of a vector or matrix whose data are in the stream
// are not applied (the data size it); without data they may not make it
// hold more values than before.
// A malformed stream raises orb::Exception naming the class and property.
void ReadComponentStream(TByteStream& Stream, const TStreamRoot& Root,
                         TReadMode Mode = rmKeepOthers);

// Settings stream: the class name as a counted string, then the component
// stream written with an empty instance name.
void WriteSettingsStream(TByteStream& Stream, const void* Instance, const TClassInfo& Class);
// Raises "Data format type missmatch: <stored> <> <own>" when the stored class
// name is not exactly the table's; the object is then unchanged and the
// stream left after the name.
void ReadSettingsStream(TByteStream& Stream, const TStreamRoot& Root,
                        TReadMode Mode = rmKeepOthers);
// The class name at the head of a settings stream, as the reader takes it
// (at most 254 characters); the stream is left after it.
std::string ReadSettingsClassName(TByteStream& Stream);

// Sets every stored property to its default: declared defaults of ordinals
// (ordinals without one are left), 0 for floats and 64-bit integers, "" for
// strings, nested objects recursively; references are left.
void ResetToDefaults(void* Instance, const TClassInfo& Class);

}  // namespace orb
