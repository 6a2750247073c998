// Replacing every byte of a block of colour-table indices by its entry in a 256-byte translation
// table: the pixel work of re-indexing a picture to a palette.
#pragma once

#include <platform/WinTypes.h>

#include <cstddef>

// Blocks from this length on are translated with a table of byte pairs besides the vector unit.
constexpr std::size_t kPairTableMinBytes = 64 * 1024;

// The fastest form the processor runs; same result as TranslateIndicesSimple.
void TranslateIndices(BYTE* pIndices, std::size_t nBytes, const BYTE (&abyTable)[256]);

// One table look-up per byte.
void TranslateIndicesSimple(BYTE* pIndices, std::size_t nBytes, const BYTE (&abyTable)[256]);
