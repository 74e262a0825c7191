// Names that no other object in a set has yet: the base name, or the base name followed by "_" and
// one more than the highest number already used with it. The editor names new siblings with it.
#pragma once

#include <set>
#include <string>

// The result is also inserted into `names`.
std::string MakeUniqueName(std::set<std::string>& names, const std::string& base);
