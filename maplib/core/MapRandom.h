// The map library's own generator of default colours: one per process, seeded once on first use
// (from the clock), so a host's use of the C library's rand() neither shifts nor repeats them. Tests
// seed it to get known colours.
#pragma once

// A value from 0 to 32767.
int MapRandom();
void SeedMapRandom(unsigned seed);
