#include "core/ZUniqueName.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

std::string MakeUniqueName(std::set<std::string>& names, const std::string& base)
{
    // 64 bits, so that a suffix read as the largest 32-bit number still has a successor.
    int64_t highest = -1;
    for (const std::string& name : names)
    {
        const auto underscore = name.rfind('_');
        if (underscore != std::string::npos && name.compare(0, underscore, base) == 0 && underscore == base.size())
        {
            // Formatted input: leading blanks, a sign, digits; no number reads 0, out of range the limit.
            std::istringstream suffix(name.substr(underscore + 1));
            int number = 0;
            suffix >> number;
            highest = std::max<int64_t>(highest, number);
        }
        if (name == base)
            highest = std::max<int64_t>(highest, 0);
    }
    const std::string result = highest < 0 ? base : base + "_" + std::to_string(highest + 1);
    names.insert(result);
    return result;
}
