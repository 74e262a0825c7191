// Hooks through which the renderer reaches textures and frame buffers, which the resources area above
// it owns. That area sets them from a static initialiser; while unset, a texture binds as no texture
// and no grab target is made.
#pragma once

#include <GLES3/gl3.h>

class ZRenderTarget;
class ZTexture;

// The GL name of a texture, uploading its pending data first.
extern GLuint (*gTextureIdHook)(ZTexture* texture);
// A new colour target of the given size, or null when it cannot be made; the renderer deletes it.
extern ZRenderTarget* (*gCreateRenderTargetHook)(int width, int height);
