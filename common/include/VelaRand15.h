#ifndef VELARAND15_H
#define VELARAND15_H

#include <cstdlib>

// The algorithms were tuned for a C generator whose rand() stops at 32767; glibc's
// goes up to 2^31-1. Every draw from the C generator goes through here so sampling
// ranges and index sums keep the 15-bit scale everywhere.
inline int velaRand15()
{
    return std::rand() & 0x7FFF;
}

constexpr int VELA_RAND15_MAX = 0x7FFF;

#endif
