// Points, sizes and rectangles of the framework, and the platform's rectangle functions.
// Rectangles are half-open: right and bottom lie outside. A rectangle is empty when its width or
// height is zero or negative, and null when all four coordinates are zero.
#pragma once

#include <platform/Export.h>
#include <platform/WinTypes.h>

// Coordinates are 32-bit and wrap around on overflow, as the platform's do; computing them in
// unsigned arithmetic keeps hostile coordinates from being undefined behaviour.
namespace platform_detail {
constexpr LONG WrapAdd(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<DWORD>(a) + static_cast<DWORD>(b));
}
constexpr LONG WrapSub(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<DWORD>(a) - static_cast<DWORD>(b));
}
constexpr LONG WrapNeg(LONG a) {
    return static_cast<LONG>(0u - static_cast<DWORD>(a));
}
constexpr LONG Midpoint(LONG a, LONG b) {
    return static_cast<LONG>((static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b)) / 2);
}
// What IsRectEmpty and UnionRect do, in line, for the framework's rectangles as for the functions.
constexpr bool IsEmpty(const RECT& rc) {
    return rc.right <= rc.left || rc.bottom <= rc.top;
}
constexpr BOOL Unite(RECT& dst, const RECT& a, const RECT& b) {
    const bool emptyA = IsEmpty(a);
    const bool emptyB = IsEmpty(b);
    if (emptyA && emptyB) {
        dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (emptyA || emptyB) {
        dst = emptyA ? b : a;
        return TRUE;
    }
    dst = RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
               a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
    return TRUE;
}
} // namespace platform_detail

PLATFORM_API BOOL SetRect(LPRECT lprc, int left, int top, int right, int bottom);
PLATFORM_API BOOL SetRectEmpty(LPRECT lprc);
PLATFORM_API BOOL CopyRect(LPRECT dst, const RECT* src);
PLATFORM_API BOOL IsRectEmpty(const RECT* lprc);
PLATFORM_API BOOL PtInRect(const RECT* lprc, POINT pt);
PLATFORM_API BOOL EqualRect(const RECT* a, const RECT* b);
PLATFORM_API BOOL OffsetRect(LPRECT lprc, int dx, int dy);
PLATFORM_API BOOL InflateRect(LPRECT lprc, int dx, int dy);
// Both set the result to the empty rectangle (0, 0, 0, 0) and return FALSE when it would be empty.
PLATFORM_API BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
PLATFORM_API BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);

class CSize;

class PLATFORM_API CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x0, int y0) : POINT{x0, y0} {}
    constexpr CPoint(POINT pt) : POINT(pt) {} // NOLINT(google-explicit-constructor)
    constexpr explicit CPoint(SIZE sz) : POINT{sz.cx, sz.cy} {}

    void Offset(int dx, int dy) {
        x = platform_detail::WrapAdd(x, dx);
        y = platform_detail::WrapAdd(y, dy);
    }
    void Offset(POINT pt) { Offset(pt.x, pt.y); }
    // Overloads for the class itself keep C++20's reversed comparisons unambiguous.
    constexpr bool operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    constexpr bool operator!=(POINT pt) const { return !(*this == pt); }
    constexpr bool operator==(const CPoint& pt) const { return x == pt.x && y == pt.y; }
    constexpr bool operator!=(const CPoint& pt) const { return !(*this == pt); }
    CPoint& operator+=(POINT pt) {
        Offset(pt.x, pt.y);
        return *this;
    }
    CPoint& operator-=(POINT pt) {
        Offset(platform_detail::WrapNeg(pt.x), platform_detail::WrapNeg(pt.y));
        return *this;
    }
    CPoint& operator+=(SIZE sz) {
        Offset(sz.cx, sz.cy);
        return *this;
    }
    CPoint& operator-=(SIZE sz) {
        Offset(platform_detail::WrapNeg(sz.cx), platform_detail::WrapNeg(sz.cy));
        return *this;
    }
    constexpr CPoint operator+(POINT pt) const {
        return {platform_detail::WrapAdd(x, pt.x), platform_detail::WrapAdd(y, pt.y)};
    }
    constexpr CPoint operator+(SIZE sz) const {
        return {platform_detail::WrapAdd(x, sz.cx), platform_detail::WrapAdd(y, sz.cy)};
    }
    constexpr CPoint operator-(SIZE sz) const {
        return {platform_detail::WrapSub(x, sz.cx), platform_detail::WrapSub(y, sz.cy)};
    }
    constexpr CPoint operator-() const { return {platform_detail::WrapNeg(x), platform_detail::WrapNeg(y)}; }
    inline CSize operator-(POINT pt) const; // below CSize; inline here too, so no library exports it
};

class PLATFORM_API CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    constexpr CSize(SIZE sz) : SIZE(sz) {} // NOLINT(google-explicit-constructor)
    constexpr explicit CSize(POINT pt) : SIZE{pt.x, pt.y} {}

    constexpr bool operator==(SIZE sz) const { return cx == sz.cx && cy == sz.cy; }
    constexpr bool operator!=(SIZE sz) const { return !(*this == sz); }
    constexpr bool operator==(const CSize& sz) const { return cx == sz.cx && cy == sz.cy; }
    constexpr bool operator!=(const CSize& sz) const { return !(*this == sz); }
    CSize& operator+=(SIZE sz) {
        *this = *this + sz;
        return *this;
    }
    CSize& operator-=(SIZE sz) {
        *this = *this - sz;
        return *this;
    }
    constexpr CSize operator+(SIZE sz) const {
        return {platform_detail::WrapAdd(cx, sz.cx), platform_detail::WrapAdd(cy, sz.cy)};
    }
    constexpr CSize operator-(SIZE sz) const {
        return {platform_detail::WrapSub(cx, sz.cx), platform_detail::WrapSub(cy, sz.cy)};
    }
    constexpr CSize operator-() const { return {platform_detail::WrapNeg(cx), platform_detail::WrapNeg(cy)}; }
};

inline CSize CPoint::operator-(POINT pt) const {
    return {platform_detail::WrapSub(x, pt.x), platform_detail::WrapSub(y, pt.y)};
}

class PLATFORM_API CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rc) : RECT(rc) {} // NOLINT(google-explicit-constructor)
    constexpr CRect(POINT topLeft, SIZE size)
        : RECT{topLeft.x, topLeft.y, platform_detail::WrapAdd(topLeft.x, size.cx),
               platform_detail::WrapAdd(topLeft.y, size.cy)} {}
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    constexpr int Width() const { return platform_detail::WrapSub(right, left); }
    constexpr int Height() const { return platform_detail::WrapSub(bottom, top); }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // The centre rounds towards zero, as (left + right) / 2 does.
    constexpr CPoint CenterPoint() const {
        return {platform_detail::Midpoint(left, right), platform_detail::Midpoint(top, bottom)};
    }
    operator LPRECT() { return this; }        // NOLINT(google-explicit-constructor)
    operator LPCRECT() const { return this; } // NOLINT(google-explicit-constructor)

    BOOL IsRectEmpty() const { return platform_detail::IsEmpty(*this) ? TRUE : FALSE; }
    constexpr BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }
    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(const RECT* src) { ::CopyRect(this, src); }
    BOOL EqualRect(const RECT* other) const { return ::EqualRect(this, other); }
    void NormalizeRect() {
        if (left > right) {
            const LONG l = left;
            left = right;
            right = l;
        }
        if (top > bottom) {
            const LONG t = top;
            top = bottom;
            bottom = t;
        }
    }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT pt) { ::OffsetRect(this, pt.x, pt.y); }
    void OffsetRect(SIZE sz) { ::OffsetRect(this, sz.cx, sz.cy); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE sz) { ::InflateRect(this, sz.cx, sz.cy); }
    void InflateRect(int l, int t, int r, int b);
    void DeflateRect(int dx, int dy) {
        ::InflateRect(this, platform_detail::WrapNeg(dx), platform_detail::WrapNeg(dy));
    }
    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) {
        return a && b ? platform_detail::Unite(*this, *a, *b) : FALSE;
    }

    bool operator==(const RECT& rc) const { return ::EqualRect(this, &rc) != 0; }
    bool operator!=(const RECT& rc) const { return !(*this == rc); }
    bool operator==(const CRect& rc) const { return ::EqualRect(this, &rc) != 0; }
    bool operator!=(const CRect& rc) const { return !(*this == rc); }
    CRect& operator=(const RECT& rc) {
        ::CopyRect(this, &rc);
        return *this;
    }
    void operator+=(POINT pt) { OffsetRect(pt.x, pt.y); }
    void operator-=(POINT pt) { OffsetRect(platform_detail::WrapNeg(pt.x), platform_detail::WrapNeg(pt.y)); }
    void operator+=(SIZE sz) { OffsetRect(sz.cx, sz.cy); }
    void operator-=(SIZE sz) { OffsetRect(platform_detail::WrapNeg(sz.cx), platform_detail::WrapNeg(sz.cy)); }
    void operator&=(const RECT& rc) { ::IntersectRect(this, this, &rc); }
    void operator|=(const RECT& rc) { platform_detail::Unite(*this, *this, rc); }
    CRect operator+(POINT pt) const {
        CRect r(*this);
        r.OffsetRect(pt.x, pt.y);
        return r;
    }
    CRect operator-(POINT pt) const {
        CRect r(*this);
        r.OffsetRect(platform_detail::WrapNeg(pt.x), platform_detail::WrapNeg(pt.y));
        return r;
    }
    CRect operator&(const RECT& rc) const {
        CRect r;
        ::IntersectRect(&r, this, &rc);
        return r;
    }
    CRect operator|(const RECT& rc) const {
        CRect r;
        platform_detail::Unite(r, *this, rc);
        return r;
    }
};
