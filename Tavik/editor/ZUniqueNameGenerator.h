// Node names that no recorded node uses yet: base, base_1, base_2 and so on. The editor scene owns
// one; it records the names of a loaded scene and names every node the editor or a script creates.
#pragma once

#include <string>
#include <vector>

class ZNode2D;

class ZUniqueNameGenerator
{
public:
    // 0 for an empty name, or when `check` is set and the name is recorded already; else 1.
    int AddName(const std::string& name, bool check);
    // The base itself when no recorded name is it or carries it with a numbered suffix; otherwise
    // base + "_" + one more than the highest number used. Recorded when recording is on.
    std::string GetUniqueName(const std::string& base);
    void Clear() { mNames.clear(); }

    void SetRecordResults(bool record) { mRecordResults = record; }
    const std::vector<std::string>& GetNames() const { return mNames; }

private:
    bool mRecordResults = true;
    // In the order recorded; duplicates are possible when recorded without the check.
    std::vector<std::string> mNames;
};

// Records a subtree: each node's children from the last to the first, then the node's unique name.
// The result is that of the node's own registration.
bool RegisterNodeNamesRecursive(ZNode2D* node, ZUniqueNameGenerator& generator, bool check);
