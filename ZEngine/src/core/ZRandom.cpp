#include "core/ZRandom.h"

std::mt19937& GetRandomGenerator()
{
    // Constructed on first use, so code run by other static initialisers may draw from it.
    static std::mt19937 generator(5489u);
    return generator;
}

