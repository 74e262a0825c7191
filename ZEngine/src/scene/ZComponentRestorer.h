// ZComponentRestorer: names a global script function that the script API's physics reset asks,
// node by node, whether it may reset that node; a true answer keeps the node's whole subtree as it
// is. The component has no behaviour of its own.
#pragma once

#include "scene/ZComponent.h"

#include <string>

class ZComponentRestorer : public ZComponent
{
public:
    ZComponentRestorer();
    ~ZComponentRestorer() override = default;
    ZMetaData* GetMetaData() const override;

    std::string GetRestoreScript() const { return mRestoreScript; }
    void SetRestoreScript(const std::string& name) { mRestoreScript = name; }

    static void Reflect(ZMetaData& meta);

private:
    std::string mRestoreScript;
};
