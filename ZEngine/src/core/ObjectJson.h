// Object JSON: the text form of any reflected value (scenes, prefabs, animations, atlas records, the
// editor's clipboard). Driven entirely by reflection: objects are written member by member and read
// back by creating the type named in "Type" and assigning its members by name. Main thread only.
#pragma once

#include "core/Any.h"

#include <string>

// The pretty document of the value; an empty value gives the empty string. Throws "Invalid type
// conversion!" when a value without members has no text form.
std::string SerializeToJson(const Any& value);

// The value the document describes, or an empty Any. Never throws: every failure is one
// "Deserializer: " error line.
Any DeserializeFromJson(const std::string& text);

// Writes the value's document to `path` in the writable folder. The document is made first and the
// file replaced as a whole only when it is complete, so a value that cannot be written (or an empty
// one) leaves an existing file as it was; false, with an error line, in that case.
bool SaveJsonFile(const std::string& path, const Any& value);
