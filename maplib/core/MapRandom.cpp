/*
 * Draws numbers from one function-local generator, built on the first call; seeding replaces its
 * state, so equal seeds repeat equal sequences.
 */
#include "maplib/core/MapRandom.h"

#include <chrono>
#include <random>

namespace {

std::minstd_rand& Generator()
{
    static std::minstd_rand generator(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace

int MapRandom() { return static_cast<int>(Generator()() % 32768u); }

void SeedMapRandom(unsigned seed) { Generator().seed(seed); }
