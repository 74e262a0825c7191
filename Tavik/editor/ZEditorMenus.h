// The editor view's menus beyond the context menu itself: the node creation submenu and the emitter
// the creation menu starts from.
#pragma once

#include "math/vec3.h"

class ZContextMenu;
class ZEditorView;
class ZEmitter;
class ZGameEditorScene;

// The "Create" submenu: each entry makes one node at p (a canvas keeps its own place), named by the
// scene's name generator, attached to the root and selected; the shape entries activate their tool.
void FillCreateMenu(ZGameEditorScene* scene, ZEditorView* view, ZContextMenu* menu, const vec3& p);

// A soft white particle puff: the emitter "Create ParticleSystem" makes, not yet switched on.
ZEmitter* CreateEmitterPreset();
