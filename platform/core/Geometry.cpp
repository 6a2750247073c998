#include <platform/Geometry.h>

#include <algorithm>
#include <utility>

using platform_detail::WrapAdd;
using platform_detail::WrapSub;

BOOL SetRect(LPRECT lprc, int left, int top, int right, int bottom) {
    if (!lprc)
        return FALSE;
    *lprc = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) {
    return SetRect(lprc, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* lprc) {
    return !lprc || platform_detail::IsEmpty(*lprc);
}

BOOL PtInRect(const RECT* lprc, POINT pt) {
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc)
        return FALSE;
    lprc->left = WrapAdd(lprc->left, dx);
    lprc->right = WrapAdd(lprc->right, dx);
    lprc->top = WrapAdd(lprc->top, dy);
    lprc->bottom = WrapAdd(lprc->bottom, dy);
    return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc)
        return FALSE;
    lprc->left = WrapSub(lprc->left, dx);
    lprc->right = WrapAdd(lprc->right, dx);
    lprc->top = WrapSub(lprc->top, dy);
    lprc->bottom = WrapAdd(lprc->bottom, dy);
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    return platform_detail::Unite(*dst, *a, *b);
}

void CRect::InflateRect(int l, int t, int r, int b) {
    left = WrapSub(left, l);
    top = WrapSub(top, t);
    right = WrapAdd(right, r);
    bottom = WrapAdd(bottom, b);
}
