// The string-keyed maps of Any values: ordered by the keys' bytes, and hashed (the storage of
// ZDynamicObject). Plain values: a copy copies keys and handles, the boxed values stay shared.
#pragma once

#include "core/Any.h"

#include <map>
#include <string>
#include <unordered_map>

using StringAnyMap = std::map<std::string, Any>;
using StringAnyUMap = std::unordered_map<std::string, Any>;
