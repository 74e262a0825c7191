/*
 * Destroying a shape clears its change signal, dropping the remaining subscribers.
 */
#include "scene/ZPolygonInterface.h"

ZPolygonInterface::~ZPolygonInterface()
{
    mChangedSignal.Clear();
}
