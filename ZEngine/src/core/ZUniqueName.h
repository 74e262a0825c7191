// Names that no other object in a set has yet: the base name, or the base name followed by "_" and
// one more than the highest number already used with it. The editor names new siblings with it.
#pragma once

#include <cstdint>
#include <set>
#include <string>

// The result is also inserted into `names`.
std::string MakeUniqueName(std::set<std::string>& names, const std::string& base);

// What one name in use counts for the base: the number after its last "_" when the part before is
// the base (read as a signed 32-bit number by formatted input: no number reads 0, out of range the
// limit), 0 for the base itself, else -1. Kept 64 bits wide so that the highest 32-bit number still
// has a successor.
int64_t UniqueNameNumber(const std::string& name, const std::string& base);

// The base when `highest` is below 0, else the base, "_" and highest + 1.
std::string NumberedName(const std::string& base, int64_t highest);
