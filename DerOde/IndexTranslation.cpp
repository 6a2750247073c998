// Index translation. The vector form keeps the table in sixteen registers of sixteen entries each
// and looks every byte up in all of them; a look-up whose register does not hold the byte's high
// nibble yields 0, so the sixteen results can simply be or-ed.
#include "IndexTranslation.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

void TranslateIndicesSimple(BYTE* pIndices, std::size_t nBytes, const BYTE (&abyTable)[256]) {
    for (std::size_t i = 0; i < nBytes; ++i)
        pIndices[i] = abyTable[pIndices[i]];
}

#if defined(__x86_64__)

namespace {

__attribute__((target("avx2"))) void TranslateIndicesAvx2(BYTE* pIndices, std::size_t nBytes,
                                                          const BYTE (&abyTable)[256]) {
    __m256i aRows[16];
    for (int k = 0; k < 16; ++k)
        aRows[k] =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(abyTable + 16 * k)));
    // Byte b - 16 k lies in 0..15 exactly when b's high nibble is k; adding 0x70 with saturation keeps
    // those below 0x80 (the shuffle looks up their low nibble) and lifts all others to 0x80 or more
    // (the shuffle gives 0).
    const __m256i vBias = _mm256_set1_epi8(0x70);
    const __m256i vStep = _mm256_set1_epi8(16);
    std::size_t i = 0;
    for (; i + 32 <= nBytes; i += 32) {
        __m256i vIndex = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pIndices + i));
        __m256i vResult = _mm256_setzero_si256();
        for (int k = 0; k < 16; ++k) {
            vResult =
                _mm256_or_si256(vResult, _mm256_shuffle_epi8(aRows[k], _mm256_adds_epu8(vIndex, vBias)));
            vIndex = _mm256_sub_epi8(vIndex, vStep);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pIndices + i), vResult);
    }
    TranslateIndicesSimple(pIndices + i, nBytes - i, abyTable);
}

} // namespace

void TranslateIndices(BYTE* pIndices, std::size_t nBytes, const BYTE (&abyTable)[256]) {
    static const bool s_bAvx2 = __builtin_cpu_supports("avx2");
    if (s_bAvx2)
        TranslateIndicesAvx2(pIndices, nBytes, abyTable);
    else
        TranslateIndicesSimple(pIndices, nBytes, abyTable);
}

#else

void TranslateIndices(BYTE* pIndices, std::size_t nBytes, const BYTE (&abyTable)[256]) {
    TranslateIndicesSimple(pIndices, nBytes, abyTable);
}

#endif
