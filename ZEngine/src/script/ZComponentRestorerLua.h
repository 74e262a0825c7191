// The script API's physics reset and the globals of the restorer and resizer components:
// "ZUtils_RecursiveResetPhysicsComponents"(node) and "CreateResizer"().
#pragma once

class ZNode2D;
class ZLuaState;

// Resets the rigid bodies, joints and scripts of node and its subtree, in child order, except where a
// "Restorer" component's "RestoreScript" names a global function that answers true for a node: then
// that node's whole subtree keeps its state. An error in that function is thrown as a ZLuaError (the
// calling script receives it); that node's subtree and the rest of the walk are not reset.
void RecursiveResetPhysicsComponents(ZNode2D* node);

void RegisterComponentRestorerLua(ZLuaState* state);
