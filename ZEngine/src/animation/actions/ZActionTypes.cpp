// Registers every action class with the type registry, in one place and in this order. Actions reflect
// nothing but their script binding ("RegisterTypeLua", named by the script area): they are made by
// scripts, not serialised, shown in property grids or created by name.
#include "animation/actions/ZFiniteAction.h"

#include "core/RegisterType.h"

namespace
{
const bool sRegistered = [] {
    RegisterType<ZAction>("ZAction");
    RegisterType<ZFiniteAction>("ZFiniteAction");
    return true;
}();
} // namespace
