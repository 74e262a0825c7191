// Registers the inverse-kinematics node types, in this order.
#include "animation/ik/ZCMNode.h"
#include "animation/ik/ZIKFabrik.h"
#include "core/RegisterType.h"

namespace
{
const bool sRegistered = [] {
    RegisterType<ZIKBase>("ZIKBase", &ZIKBase::Reflect);
    RegisterType<ZIKFabrik>("ZIKFabrik", &ZIKFabrik::Reflect);
    RegisterType<ZCMNode>("ZCMNode", &ZCMNode::Reflect);
    return true;
}();
} // namespace
