// Script binding of the widget base "ZWidget" with its layout setters and the enumeration "ZDockType";
// it brings the table classes along ("ZTable", "ZTableRow", "ZTableCol", "ZTableCell") and the globals
// that build widgets: "ZUtils_AttachTableToWidget", "ZUtils_AttachButtonToWidget" and "ZButton_SetText".
#pragma once

#include "script/ZLuaState.h"

void RegisterWidgetLua(ZLuaState* state);
