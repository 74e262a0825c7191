// Registers every action class with the type registry, in one place and in this order. Actions reflect
// nothing but their script binding ("RegisterTypeLua", named by the script area): they are made by
// scripts, not serialised, shown in property grids or created by name.
#include "animation/actions/ZBezierTo.h"
#include "animation/actions/ZCallFunction.h"
#include "animation/actions/ZDelayTime.h"
#include "animation/actions/ZEaseAction.h"
#include "animation/actions/ZFadeTo.h"
#include "animation/actions/ZFloatAction.h"
#include "animation/actions/ZMoveBy.h"
#include "animation/actions/ZMoveTo.h"
#include "animation/actions/ZRepeat.h"
#include "animation/actions/ZRepeatForever.h"
#include "animation/actions/ZRotateBy.h"
#include "animation/actions/ZRotateTo.h"
#include "animation/actions/ZScaleBy.h"
#include "animation/actions/ZScaleTo.h"
#include "animation/actions/ZSequence.h"
#include "animation/actions/ZSpawn.h"
#include "animation/actions/ZTintTo.h"

#include "core/RegisterType.h"

namespace
{
const bool sRegistered = [] {
    RegisterType<ZAction>("ZAction");
    RegisterType<ZFiniteAction>("ZFiniteAction");
    RegisterType<ZMoveTo>("ZMoveTo");
    RegisterType<ZMoveBy>("ZMoveBy");
    RegisterType<ZBezierBy>("ZBezierBy");
    RegisterType<ZBezierTo>("ZBezierTo");
    RegisterType<ZScaleTo>("ZScaleTo");
    RegisterType<ZScaleBy>("ZScaleBy");
    RegisterType<ZRotateTo>("ZRotateTo");
    RegisterType<ZRotateBy>("ZRotateBy");
    RegisterType<ZFadeTo>("ZFadeTo");
    RegisterType<ZTintTo>("ZTintTo");
    RegisterType<ZEaseAction>("ZEaseAction");
    RegisterType<ZDelayTime>("ZDelayTime");
    RegisterType<ZCallFunction>("ZCallFunction");
    RegisterType<ZFloatAction>("ZFloatAction");
    RegisterType<ZSequence>("ZSequence");
    RegisterType<ZSpawn>("ZSpawn");
    RegisterType<ZRepeat>("ZRepeat");
    RegisterType<ZRepeatForever>("ZRepeatForever");
    return true;
}();
} // namespace
