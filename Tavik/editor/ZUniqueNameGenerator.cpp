/*
 * Keeps names in a plain list and reads through it for each new one, so a name stays taken until
 * Clear, whatever becomes of its node.
 */
#include "editor/ZUniqueNameGenerator.h"

#include "core/ZUniqueName.h"
#include "scene/ZNode2D.h"

#include <algorithm>

int ZUniqueNameGenerator::AddName(const std::string& name, bool check)
{
    if (name.empty())
        return 0;
    if (check && std::find(mNames.begin(), mNames.end(), name) != mNames.end())
        return 0;
    mNames.push_back(name);
    return 1;
}

std::string ZUniqueNameGenerator::GetUniqueName(const std::string& base)
{
    // The start value -1 means no match. With Box and Box_3 recorded the highest is 3 and the
    // result is Box_4; the gap at 1 and 2 is not filled.
    int64_t highest = -1;
    for (const std::string& name : mNames)
        highest = std::max(highest, UniqueNameNumber(name, base));
    std::string result = NumberedName(base, highest);
    if (mRecordResults && !result.empty())
        mNames.push_back(result);
    return result;
}

bool RegisterNodeNamesRecursive(ZNode2D* node, ZUniqueNameGenerator& generator, bool check)
{
    if (!node)
        return false;
    const std::vector<ZNode2D*>& children = node->GetChilds();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        RegisterNodeNamesRecursive(*it, generator, check);
    return generator.AddName(node->GetUniqueName(), check) == 1;
}
