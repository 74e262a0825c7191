// Hooks through which a layer above core learns of object events. Core includes none of that layer's
// headers; the layer sets the hooks from a static initialiser, and each is null until then.
#pragma once

class ZObject;

// Called by ~ZObject with the dying object, after the destructors of its classes have run.
extern void (*gObjectDestroyedHook)(ZObject* object);
// Called by the destructor of a plain object that scripts may hold without it being a ZObject (a
// sound object), with its address.
extern void (*gPlainObjectDestroyedHook)(const void* object);
