/*
 * Scans the whole set for the highest number used with a base, then builds the successor. With
 * "Box" and "Box_7" in use the numbers are 0 and 7, so the next name is "Box_8"; gaps are not
 * refilled.
 */
#include "core/ZUniqueName.h"

#include "core/StringConversions.h"

#include <algorithm>

int64_t UniqueNameNumber(const std::string& name, const std::string& base)
{
    int64_t number = -1;
    const auto underscore = name.rfind('_');
    // The last underscore must sit right behind the base: "Box_a_3" counts for "Box_a" but not for
    // "Box".
    if (underscore != std::string::npos && underscore == base.size() && name.compare(0, underscore, base) == 0)
        number = ParseInt(name.substr(underscore + 1));
    if (name == base)
        number = std::max<int64_t>(number, 0);
    return number;
}

std::string NumberedName(const std::string& base, int64_t highest)
{
    return highest < 0 ? base : base + "_" + std::to_string(highest + 1);
}

std::string MakeUniqueName(std::set<std::string>& names, const std::string& base)
{
    int64_t highest = -1;
    for (const std::string& name : names)
        highest = std::max(highest, UniqueNameNumber(name, base));
    const std::string result = NumberedName(base, highest);
    names.insert(result);
    return result;
}
