// Index translation. The vector form works in blocks of 48 bytes: 32 go through byte shuffles on the
// vector unit while 16 go through a table of translated byte pairs on the scalar loads, so both kinds
// of unit are busy at once. Filling the pair table (65536 entries) costs as much as translating a few
// ten thousand bytes, so shorter blocks go through the shuffles alone.
//
// Shuffles: the table's sixteen rows of sixteen entries each are looked up by every byte's low nibble,
// then a tree of blends keeps, by the byte's bits 4 to 7, the row its high nibble names.
#include "IndexTranslation.h"

#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

void TranslateIndicesSimple(BYTE* pIndices, std::size_t nBytes, const BYTE (&abyTable)[256]) {
    for (std::size_t i = 0; i < nBytes; ++i)
        pIndices[i] = abyTable[pIndices[i]];
}

namespace {

bool IsIdentity(const BYTE (&abyTable)[256]) {
    for (int i = 0; i < 256; ++i)
        if (abyTable[i] != i)
            return false;
    return true;
}

} // namespace

#if defined(__x86_64__)

namespace {

constexpr std::size_t kVectorBytes = 32;
constexpr std::size_t kPairBytes = 16;

// Entry (high << 8) | low holds the translations of the bytes low, high as they lie in memory.
const std::uint16_t* PairTable(const BYTE (&abyTable)[256]) {
    thread_local std::vector<std::uint16_t> t_pairs(65536);
    for (std::size_t nHigh = 0; nHigh < 256; ++nHigh) {
        std::uint16_t* pRow = t_pairs.data() + nHigh * 256;
        const auto wHigh = static_cast<std::uint16_t>(abyTable[nHigh] << 8);
        for (std::size_t nLow = 0; nLow < 256; ++nLow)
            pRow[nLow] = static_cast<std::uint16_t>(wHigh | abyTable[nLow]);
    }
    return t_pairs.data();
}

// Eight bytes as four pairs (little-endian).
std::uint64_t TranslateWord(std::uint64_t qw, const std::uint16_t* pPairs) {
    return std::uint64_t{pPairs[qw & 0xFFFF]} | std::uint64_t{pPairs[(qw >> 16) & 0xFFFF]} << 16 |
           std::uint64_t{pPairs[(qw >> 32) & 0xFFFF]} << 32 | std::uint64_t{pPairs[qw >> 48]} << 48;
}

__attribute__((target("avx2"))) __m256i TranslateVector(const __m256i (&aRows)[16], __m256i vIndex) {
    const __m256i vLow = _mm256_and_si256(vIndex, _mm256_set1_epi8(0x0F));
    __m256i aPick[16];
    for (int k = 0; k < 16; ++k)
        aPick[k] = _mm256_shuffle_epi8(aRows[k], vLow);
    // A blend takes its choice from bit 7 of each byte; shifting 16-bit lanes left by 3, 2 and 1 brings
    // bits 4, 5 and 6 of both bytes there.
    const __m256i vBit4 = _mm256_slli_epi16(vIndex, 3);
    for (int k = 0; k < 8; ++k)
        aPick[k] = _mm256_blendv_epi8(aPick[2 * k], aPick[2 * k + 1], vBit4);
    const __m256i vBit5 = _mm256_slli_epi16(vIndex, 2);
    for (int k = 0; k < 4; ++k)
        aPick[k] = _mm256_blendv_epi8(aPick[2 * k], aPick[2 * k + 1], vBit5);
    const __m256i vBit6 = _mm256_slli_epi16(vIndex, 1);
    for (int k = 0; k < 2; ++k)
        aPick[k] = _mm256_blendv_epi8(aPick[2 * k], aPick[2 * k + 1], vBit6);
    return _mm256_blendv_epi8(aPick[0], aPick[1], vIndex);
}

__attribute__((target("avx2"))) void TranslateIndicesAvx2(BYTE* pIndices, std::size_t nBytes,
                                                          const BYTE (&abyTable)[256]) {
    __m256i aRows[16];
    for (int k = 0; k < 16; ++k)
        aRows[k] =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(abyTable + 16 * k)));
    std::size_t i = 0;
    if (nBytes < kPairTableMinBytes) {
        for (; i + kVectorBytes <= nBytes; i += kVectorBytes) {
            auto* p = reinterpret_cast<__m256i*>(pIndices + i);
            _mm256_storeu_si256(p, TranslateVector(aRows, _mm256_loadu_si256(p)));
        }
        TranslateIndicesSimple(pIndices + i, nBytes - i, abyTable);
        return;
    }
    const std::uint16_t* pPairs = PairTable(abyTable);
    for (; i + kVectorBytes + kPairBytes <= nBytes; i += kVectorBytes + kPairBytes) {
        BYTE* p = pIndices + i;
        const __m256i vResult =
            TranslateVector(aRows, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
        for (std::size_t nWord = kVectorBytes; nWord < kVectorBytes + kPairBytes; nWord += 8) {
            std::uint64_t qw;
            std::memcpy(&qw, p + nWord, sizeof qw);
            qw = TranslateWord(qw, pPairs);
            std::memcpy(p + nWord, &qw, sizeof qw);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), vResult);
    }
    TranslateIndicesSimple(pIndices + i, nBytes - i, abyTable);
}

} // namespace

void TranslateIndices(BYTE* pIndices, std::size_t nBytes, const BYTE (&abyTable)[256]) {
    static const bool s_bAvx2 = __builtin_cpu_supports("avx2");
    if (IsIdentity(abyTable))
        return;
    if (s_bAvx2)
        TranslateIndicesAvx2(pIndices, nBytes, abyTable);
    else
        TranslateIndicesSimple(pIndices, nBytes, abyTable);
}

#else

void TranslateIndices(BYTE* pIndices, std::size_t nBytes, const BYTE (&abyTable)[256]) {
    if (!IsIdentity(abyTable))
        TranslateIndicesSimple(pIndices, nBytes, abyTable);
}

#endif
