// Hooks through which the scene graph reaches the areas built on it: the action runner and the channel connectors (animation), the
// physics world (physics) and the view showing a scene (widgets). Scene includes none of their headers;
// each area sets its hooks from a static initialiser, and while a hook is unset the call does nothing
// (a started action is dropped, a view shows no design area).
#pragma once

#include "math/ZRectF.h"

class ZAction;
class ZAnimationChannelBase;
class ZNodeChannelConnectorBase;
class ZNode2D;
class ZSceneView;

// Runs `action` on `node` until it ends; the runner keeps its own reference.
extern void (*gStartActionHook)(ZNode2D* node, ZAction* action);
// A new connector (count 0) from the channel to the node's animatable member of the channel's name,
// or null when the node has none.
extern ZNodeChannelConnectorBase* (*gCreateChannelConnectorHook)(ZNode2D* node, ZAnimationChannelBase* channel);
// The physics world's time scale: 0 while a scene is paused, 1 when it resumes.
extern void (*gPhysicsTimeScaleHook)(float scale);
// Draws the physics world's debug shapes under the current model matrix.
extern void (*gPhysicsDebugDrawHook)();
// The part of the design space a view shows, and its whole design viewport.
extern ZRectF (*gViewVisibleDesignRectHook)(const ZSceneView* view);
extern ZRectF (*gViewDesignViewportHook)(const ZSceneView* view);
