// Script binding of the grid layout: "ZTable", its records "ZTableRow" and "ZTableCol" (borrowed from
// the table: a script must not keep them past the row's or column's deletion) and "ZTableCell".
#pragma once

#include "script/ZLuaState.h"

void RegisterTableLua(ZLuaState* state);
