/*
 * Defines the shared table, which its member defaults fill with the real GL functions.
 */
#include "render/ZGLDispatch.h"

ZGLDispatch gGL;
