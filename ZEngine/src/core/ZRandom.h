// The engine's one random generator: a 32-bit MT19937 seeded with 5489 on first use and never
// reseeded, so every launch draws the same sequence. Not locked: draw from the main thread only.
#pragma once

#include <random>

std::mt19937& GetRandomGenerator();
