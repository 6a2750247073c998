// Nearest colours. The vector search keys every entry of a run of up to 256 entries as
// distance * 256 + its position in the run (distances stay below 2^18, so keys fit 32 bits): the
// smallest key names the nearest entry and, among equals, the first. Runs are compared by distance,
// earlier runs winning ties.
#include "gfx/NearestColor.h"

#include <algorithm>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace gfx {

namespace {

constexpr std::size_t kRun = 256;
constexpr std::size_t kLanes = 8;

int channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}

int distance(std::uint32_t a, std::uint32_t b) {
    const int dr = channel(a, 16) - channel(b, 16);
    const int dg = channel(a, 8) - channel(b, 8);
    const int db = channel(a, 0) - channel(b, 0);
    return dr * dr + dg * dg + db * db;
}

struct Query {
    int red, green, blue;
};

#if defined(__x86_64__)

// Smallest key of `count` entries (a multiple of kLanes, at most kRun). Each entry is two 32-bit lanes,
// (red, green) and (blue, 0) as 16-bit halves, so that one multiply-add of the differences with
// themselves gives red² + green² and another blue².
__attribute__((target("avx2"))) std::uint32_t
runMinimum(const std::uint32_t* redGreen, const std::uint32_t* blue, std::size_t count, Query q) {
    const __m256i vRedGreen = _mm256_set1_epi32(q.red | (q.green << 16));
    const __m256i vBlue = _mm256_set1_epi32(q.blue);
    const __m256i vStep = _mm256_set1_epi32(static_cast<int>(kLanes));
    __m256i vPosition = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i vBest = _mm256_set1_epi32(-1);
    for (std::size_t i = 0; i < count; i += kLanes) {
        const __m256i dRedGreen =
            _mm256_sub_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(redGreen + i)), vRedGreen);
        const __m256i dBlue =
            _mm256_sub_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(blue + i)), vBlue);
        const __m256i d =
            _mm256_add_epi32(_mm256_madd_epi16(dRedGreen, dRedGreen), _mm256_madd_epi16(dBlue, dBlue));
        vBest = _mm256_min_epu32(vBest, _mm256_or_si256(_mm256_slli_epi32(d, 8), vPosition));
        vPosition = _mm256_add_epi32(vPosition, vStep);
    }
    __m128i m = _mm_min_epu32(_mm256_castsi256_si128(vBest), _mm256_extracti128_si256(vBest, 1));
    m = _mm_min_epu32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_min_epu32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(m));
}

bool vectorSearch() {
    static const bool s_bAvx2 = __builtin_cpu_supports("avx2");
    return s_bAvx2;
}

#else

bool vectorSearch() {
    return false;
}

#endif

} // namespace

std::size_t nearestColorSimple(std::span<const std::uint32_t> table, std::uint32_t rgb) {
    std::size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int d = distance(rgb, table[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

NearestColorSearch::NearestColorSearch(std::span<const std::uint32_t> table)
    : m_table(table.begin(), table.end()) {
    if (table.empty() || !vectorSearch())
        return;
    const std::size_t padded = (table.size() + kLanes - 1) / kLanes * kLanes;
    m_redGreen.reserve(padded);
    m_blue.reserve(padded);
    for (std::size_t i = 0; i < padded; ++i) {
        const std::uint32_t rgb = table[std::min(i, table.size() - 1)];
        m_redGreen.push_back(static_cast<std::uint32_t>(channel(rgb, 16) | (channel(rgb, 8) << 16)));
        m_blue.push_back(static_cast<std::uint32_t>(channel(rgb, 0)));
    }
}

std::size_t NearestColorSearch::nearest(std::uint32_t rgb) const {
#if defined(__x86_64__)
    if (m_blue.empty())
        return nearestColorSimple(m_table, rgb);
    const Query q{channel(rgb, 16), channel(rgb, 8), channel(rgb, 0)};
    std::size_t best = 0;
    std::uint32_t bestDistance = std::numeric_limits<std::uint32_t>::max();
    for (std::size_t first = 0; first < m_blue.size(); first += kRun) {
        const std::size_t count = std::min(kRun, m_blue.size() - first);
        const std::uint32_t key = runMinimum(m_redGreen.data() + first, m_blue.data() + first, count, q);
        if ((key >> 8) < bestDistance) {
            bestDistance = key >> 8;
            best = first + (key & 0xFF);
            if (bestDistance == 0)
                break;
        }
    }
    return best;
#else
    return nearestColorSimple(m_table, rgb);
#endif
}

} // namespace gfx
