// One typed analytics parameter: a value and the name of the type it is sent as
// ("int", "long", "float", "double" or "String"). A reflected value type; scripts build it.
#pragma once

#include "core/Any.h"

#include <string>

class ZMetaData;

struct FirebaseParam
{
    FirebaseParam() = default;
    FirebaseParam(const Any& value, const std::string& type) : value(value), type(type) {}

    static void Reflect(ZMetaData& meta);

    Any value;
    std::string type;
};
