// Mutations of a seed input: bit flips, edge values (in random places and in the seed's size,
// count, offset and dimension fields), truncation, extension, deleted, duplicated and spliced
// chunks, repeated directory records and the format's own texts put in. One to four of them per
// input, chosen by the random stream alone.
#pragma once
#include "tests/fuzz/FuzzRandom.h"
#include "tests/fuzz/FuzzSeed.h"

#include <vector>

std::vector<BYTE> MutateSeed(const FuzzSeed& seed, const FuzzSeed& other, FuzzRandom& random);
