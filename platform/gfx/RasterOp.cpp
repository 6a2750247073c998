#include "gfx/RasterOp.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace gfx {

std::uint32_t evalRopGeneric(std::uint8_t table, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (((table >> i) & 1) == 0)
            continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

namespace {

// The named operations as expressions; each lambda is the per-pixel body of its fast row loop.
template <typename Body> bool withFastBody(std::uint8_t table, Body&& body) {
    switch (table) {
    case rop::Blackness:
        return body([](std::uint32_t, std::uint32_t, std::uint32_t) { return 0u; });
    case rop::NotSrcErase:
        return body([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return ~(s | d); });
    case rop::NotSrcCopy:
        return body([](std::uint32_t, std::uint32_t s, std::uint32_t) { return ~s; });
    case rop::SrcErase:
        return body([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & ~d; });
    case rop::DstInvert:
        return body([](std::uint32_t, std::uint32_t, std::uint32_t d) { return ~d; });
    case rop::PatInvert:
        return body([](std::uint32_t p, std::uint32_t, std::uint32_t d) { return p ^ d; });
    case rop::SrcInvert:
        return body([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s ^ d; });
    case rop::SrcAnd:
        return body([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & d; });
    case rop::MergePaint:
        return body([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return ~s | d; });
    case rop::MergeCopy:
        return body([](std::uint32_t p, std::uint32_t s, std::uint32_t) { return p & s; });
    case rop::SrcCopy:
        return body([](std::uint32_t, std::uint32_t s, std::uint32_t) { return s; });
    case rop::SrcPaint:
        return body([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s | d; });
    case rop::PatCopy:
        return body([](std::uint32_t p, std::uint32_t, std::uint32_t) { return p; });
    case rop::PatPaint:
        return body([](std::uint32_t p, std::uint32_t s, std::uint32_t d) { return p | ~s | d; });
    case rop::Whiteness:
        return body([](std::uint32_t, std::uint32_t, std::uint32_t) { return ~0u; });
    case rop::Nop:
        return body([](std::uint32_t, std::uint32_t, std::uint32_t d) { return d; });
    default:
        return false;
    }
}

template <typename T> constexpr std::uint32_t valueMask() {
    return std::is_same_v<T, std::uint32_t> ? 0x00FFFFFFu : 0xFFu;
}

// Applies `op` along a row. Inputs the table does not read are left out before this point (null
// pattern, empty source), so they read as 0 here.
template <typename T, typename Op>
void rowLoop(std::span<T> dst, std::span<const T> src, const RopRowPattern* pattern, Op op) {
    constexpr std::uint32_t mask = valueMask<T>();
    const std::size_t n = src.empty() ? dst.size() : std::min(dst.size(), src.size());
    const T* s = src.empty() ? nullptr : src.data();
    T* d = dst.data();
    if (pattern == nullptr) {
        if (s != nullptr) {
            for (std::size_t i = 0; i < n; ++i)
                d[i] = static_cast<T>(op(0u, s[i], d[i]) & mask);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                d[i] = static_cast<T>(op(0u, 0u, d[i]) & mask);
        }
        return;
    }
    const std::uint32_t* cells = pattern->pixels.data();
    const unsigned first = static_cast<unsigned>(pattern->firstColumn);
    const std::uint8_t drawn = pattern->drawn;
    if (drawn == 0xFF) {
        // The brush row turned to start at this row's first pixel, read without a drawn test.
        std::uint32_t turned[8];
        for (unsigned j = 0; j < 8; ++j)
            turned[j] = cells[(first + j) & 7u];
        // Blocks of eight pixels meet the whole brush row, which keeps the inner loop vectorisable.
        std::size_t i = 0;
        if (s != nullptr) {
            for (; i + 8 <= n; i += 8)
                for (std::size_t j = 0; j < 8; ++j)
                    d[i + j] = static_cast<T>(op(turned[j], s[i + j], d[i + j]) & mask);
            for (; i < n; ++i)
                d[i] = static_cast<T>(op(turned[i & 7], s[i], d[i]) & mask);
        } else {
            for (; i + 8 <= n; i += 8)
                for (std::size_t j = 0; j < 8; ++j)
                    d[i + j] = static_cast<T>(op(turned[j], 0u, d[i + j]) & mask);
            for (; i < n; ++i)
                d[i] = static_cast<T>(op(turned[i & 7], 0u, d[i]) & mask);
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned column = (first + static_cast<unsigned>(i)) & 7u;
        if (((drawn >> column) & 1) == 0)
            continue;
        d[i] = static_cast<T>(op(cells[column], s != nullptr ? s[i] : 0u, d[i]) & mask);
    }
}

// Any table as a tree of bitwise selections, D first, then S, then P: about twenty operations a pixel
// instead of eight minterms.
struct SelectionTree {
    std::uint32_t leaf[8]; // all ones where the table's bit is set

    explicit SelectionTree(std::uint8_t table) {
        for (unsigned i = 0; i < 8; ++i)
            leaf[i] = ((table >> i) & 1) ? ~0u : 0u;
    }
    static std::uint32_t select(std::uint32_t by, std::uint32_t one, std::uint32_t zero) {
        return (by & one) | (~by & zero);
    }
    std::uint32_t operator()(std::uint32_t p, std::uint32_t s, std::uint32_t d) const {
        const std::uint32_t p0s0 = select(d, leaf[1], leaf[0]), p0s1 = select(d, leaf[3], leaf[2]);
        const std::uint32_t p1s0 = select(d, leaf[5], leaf[4]), p1s1 = select(d, leaf[7], leaf[6]);
        return select(p, select(s, p1s1, p1s0), select(s, p0s1, p0s0));
    }
};

template <typename T>
void genericRow(std::uint8_t table, std::span<T> dst, std::span<const T> src, const RopRowPattern* pattern) {
    rowLoop(dst, src, pattern, [table](std::uint32_t p, std::uint32_t s, std::uint32_t d) {
        return evalRopGeneric(table, p, s, d);
    });
}

// A row copy in fixed 64-byte pieces. A single memmove per row hits a slow path of the C library's
// string copy when destination and source differ by certain small offsets modulo the page size (16
// bytes costs ten times the time of 0 or 32); fixed-size copies compile to plain vector moves.
void copyBytes(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64)
        std::memcpy(dst + i, src + i, 64);
    std::memcpy(dst + i, src + i, n - i);
}

// Inputs the table does not read are dropped, so a transparent brush only matters where the brush is
// part of the operation.
template <typename T>
void normaliseInputs(std::uint8_t table, std::span<const T>& src, const RopRowPattern*& pattern) {
    if (!ropUsesSource(table))
        src = {};
    if (!ropUsesPattern(table))
        pattern = nullptr;
}

template <typename T>
void fastRow(std::uint8_t table, std::span<T> dst, std::span<const T> src, const RopRowPattern* pattern) {
    normaliseInputs(table, src, pattern);
    if (table == rop::Nop)
        return;
    if (table == rop::SrcCopy && !src.empty()) {
        const std::size_t n = std::min(dst.size(), src.size());
        if (n != 0 && dst.data() != src.data())
            copyBytes(reinterpret_cast<std::uint8_t*>(dst.data()),
                      reinterpret_cast<const std::uint8_t*>(src.data()), n * sizeof(T));
        return;
    }
    const bool done = withFastBody(table, [&](auto op) {
        rowLoop(dst, src, pattern, op);
        return true;
    });
    if (!done)
        rowLoop(dst, src, pattern, SelectionTree(table));
}

template <typename T>
void referenceRow(std::uint8_t table, std::span<T> dst, std::span<const T> src,
                  const RopRowPattern* pattern) {
    normaliseInputs(table, src, pattern);
    genericRow(table, dst, src, pattern);
}

} // namespace

std::uint32_t evalRop(std::uint8_t table, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    std::uint32_t result = 0;
    if (withFastBody(table, [&](auto op) {
            result = op(p, s, d);
            return true;
        }))
        return result;
    return evalRopGeneric(table, p, s, d);
}

void ropRow(std::uint8_t table, std::span<std::uint32_t> dst, std::span<const std::uint32_t> src,
            const RopRowPattern* pattern) {
    fastRow(table, dst, src, pattern);
}

void ropRow(std::uint8_t table, std::span<std::uint8_t> dst, std::span<const std::uint8_t> src,
            const RopRowPattern* pattern) {
    fastRow(table, dst, src, pattern);
}

void ropRowGeneric(std::uint8_t table, std::span<std::uint32_t> dst, std::span<const std::uint32_t> src,
                   const RopRowPattern* pattern) {
    referenceRow(table, dst, src, pattern);
}

void ropRowGeneric(std::uint8_t table, std::span<std::uint8_t> dst, std::span<const std::uint8_t> src,
                   const RopRowPattern* pattern) {
    referenceRow(table, dst, src, pattern);
}

} // namespace gfx
