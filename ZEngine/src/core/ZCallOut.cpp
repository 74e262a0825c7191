/*
 * Holds the observer pointer, null at start so nothing is reported.
 */
#include "core/ZCallOut.h"

ZCallOutObserver gCallOutObserver = nullptr;
