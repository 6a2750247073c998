#include <platform/Geometry.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

::testing::AssertionResult RectIs(const RECT& r, LONG l, LONG t, LONG rt, LONG b) {
    if (r.left == l && r.top == t && r.right == rt && r.bottom == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom
                                         << ") instead of (" << l << "," << t << "," << rt << "," << b << ")";
}

TEST(Rect, IntersectionIsEmptyAndZeroedWhenRectanglesOnlyTouchOrMiss) {
    struct Case {
        RECT a, b;
        BOOL result;
        RECT expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},  // overlap
        {{0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},      // inside
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},  // shared edge: right is outside
        {{0, 0, 10, 10}, {0, 10, 10, 20}, FALSE, {0, 0, 0, 0}},  // shared bottom edge
        {{0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}}, // apart
        {{10, 10, 0, 0}, {0, 0, 20, 20}, FALSE, {0, 0, 0, 0}},   // inverted rectangle is empty
        {{0, 0, 0, 10}, {-5, -5, 5, 5}, FALSE, {0, 0, 0, 0}},    // zero width
    };
    for (const Case& c : cases) {
        RECT out{7, 7, 7, 7};
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.result);
        EXPECT_TRUE(RectIs(out, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom));
        EXPECT_EQ(IntersectRect(&out, &c.b, &c.a), c.result); // symmetric
    }
}

TEST(Rect, UnionIgnoresEmptyRectanglesWhereverTheyLie) {
    struct Case {
        RECT a, b;
        BOOL result;
        RECT expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 20}, TRUE, {0, 0, 15, 20}},
        {{0, 0, 10, 10}, {100, 100, 100, 200}, TRUE, {0, 0, 10, 10}}, // far-off but empty
        {{50, 50, 40, 60}, {1, 2, 3, 4}, TRUE, {1, 2, 3, 4}},         // inverted counts as empty
        {{0, 0, 0, 0}, {5, 5, 5, 9}, FALSE, {0, 0, 0, 0}},            // both empty
    };
    for (const Case& c : cases) {
        RECT out{7, 7, 7, 7};
        EXPECT_EQ(UnionRect(&out, &c.a, &c.b), c.result);
        EXPECT_TRUE(RectIs(out, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom));
        EXPECT_EQ(UnionRect(&out, &c.b, &c.a), c.result);
    }
}

TEST(Rect, ResultMayBeOneOfTheSources) {
    RECT a{0, 0, 10, 10};
    const RECT b{5, 5, 20, 20};
    EXPECT_TRUE(IntersectRect(&a, &a, &b));
    EXPECT_TRUE(RectIs(a, 5, 5, 10, 10));
    EXPECT_TRUE(UnionRect(&a, &b, &a));
    EXPECT_TRUE(RectIs(a, 5, 5, 20, 20));
}

TEST(Rect, PointInsideIncludesLeftTopAndExcludesRightBottom) {
    const CRect r(10, 20, 30, 40);
    struct Case {
        POINT pt;
        BOOL inside;
    };
    const Case cases[] = {
        {{10, 20}, TRUE}, {{29, 39}, TRUE},  {{30, 20}, FALSE}, {{10, 40}, FALSE},
        {{9, 25}, FALSE}, {{15, 19}, FALSE}, {{30, 40}, FALSE}, {{20, 30}, TRUE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.PtInRect(c.pt), c.inside) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(PtInRect(&r, c.pt), c.inside);
    }
    EXPECT_FALSE(CRect(5, 5, 5, 5).PtInRect(CPoint(5, 5)));
}

TEST(Rect, EmptyNullAndEqual) {
    EXPECT_TRUE(CRect().IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());
    EXPECT_TRUE(CRect(3, 3, 3, 9).IsRectEmpty());
    EXPECT_TRUE(CRect(0, 9, 5, 3).IsRectEmpty());
    EXPECT_FALSE(CRect(3, 3, 3, 9).IsRectNull());
    EXPECT_FALSE(CRect(0, 0, 1, 1).IsRectEmpty());
    EXPECT_FALSE(CRect(0, 0, 1, 1).IsRectNull());
    EXPECT_TRUE(CRect(1, 2, 3, 4).EqualRect(CRect(1, 2, 3, 4)));
    EXPECT_FALSE(CRect(1, 2, 3, 4).EqualRect(CRect(1, 2, 3, 5)));
    // Two empty rectangles are equal only when their coordinates are.
    EXPECT_FALSE(CRect(0, 0, 0, 0) == CRect(5, 5, 5, 5));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    EXPECT_FALSE(EqualRect(nullptr, nullptr));
}

TEST(Rect, NormalizeOffsetInflateDeflate) {
    CRect r(30, 40, 10, 20);
    r.NormalizeRect();
    EXPECT_TRUE(RectIs(r, 10, 20, 30, 40));
    r.NormalizeRect();
    EXPECT_TRUE(RectIs(r, 10, 20, 30, 40));

    r.OffsetRect(5, -5);
    EXPECT_TRUE(RectIs(r, 15, 15, 35, 35));
    r.OffsetRect(CPoint(-15, -15));
    EXPECT_TRUE(RectIs(r, 0, 0, 20, 20));
    r.InflateRect(2, 3);
    EXPECT_TRUE(RectIs(r, -2, -3, 22, 23));
    r.DeflateRect(2, 3);
    EXPECT_TRUE(RectIs(r, 0, 0, 20, 20));
    r.InflateRect(1, 2, 3, 4);
    EXPECT_TRUE(RectIs(r, -1, -2, 23, 24));
    r.InflateRect(-30, 0); // may turn inside out
    EXPECT_TRUE(r.IsRectEmpty());
}

TEST(Rect, CornersSizeAndCentre) {
    const CRect r(10, 20, 31, 41);
    EXPECT_EQ(r.Width(), 21);
    EXPECT_EQ(r.Height(), 21);
    EXPECT_EQ(r.Size(), CSize(21, 21));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(31, 41));
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 30));                   // rounds down for positive sums
    EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1)); // towards zero for negative sums
    EXPECT_EQ(CRect(10, 10, 4, 0).Width(), -6);
    EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
    EXPECT_EQ(CRect(CPoint(1, 2), CPoint(3, 4)), CRect(1, 2, 3, 4));
}

TEST(Rect, Operators) {
    const CRect a(0, 0, 10, 10);
    const CRect b(5, 5, 15, 15);
    EXPECT_EQ(a & b, CRect(5, 5, 10, 10));
    EXPECT_EQ(a | b, CRect(0, 0, 15, 15));
    EXPECT_EQ(a & CRect(20, 20, 30, 30), CRect());
    EXPECT_EQ(a + CPoint(1, 2), CRect(1, 2, 11, 12));
    EXPECT_EQ(a - CPoint(1, 2), CRect(-1, -2, 9, 8));
    EXPECT_NE(a, b);

    CRect c = a;
    c &= b;
    EXPECT_EQ(c, CRect(5, 5, 10, 10));
    c |= CRect(0, 0, 1, 1);
    EXPECT_EQ(c, CRect(0, 0, 10, 10));
    c += CSize(1, 1);
    EXPECT_EQ(c, CRect(1, 1, 11, 11));
    c -= CPoint(1, 1);
    EXPECT_EQ(c, a);
    const RECT& asRect = c;
    EXPECT_TRUE(RectIs(asRect, 0, 0, 10, 10));
}

TEST(PointAndSize, Arithmetic) {
    CPoint p(3, 4);
    EXPECT_EQ(p + CSize(1, 1), CPoint(4, 5));
    EXPECT_EQ(p - CSize(1, 1), CPoint(2, 3));
    EXPECT_EQ(p - CPoint(1, 1), CSize(2, 3));
    EXPECT_EQ(-p, CPoint(-3, -4));
    p += CPoint(1, 1);
    p -= CSize(2, 2);
    EXPECT_EQ(p, CPoint(2, 3));
    p.Offset(-2, -3);
    EXPECT_EQ(p, CPoint(0, 0));
    CSize s(5, 6);
    s += CSize(1, 1);
    s -= CSize(2, 2);
    EXPECT_EQ(s, CSize(4, 5));
    EXPECT_EQ(-s, CSize(-4, -5));
}

// Coordinates from hostile input must wrap as the platform's 32-bit arithmetic does, not be undefined.
TEST(Rect, ExtremeCoordinatesWrapAround) {
    CRect r(INT_MAX - 1, INT_MIN, INT_MAX, INT_MIN + 1);
    r.OffsetRect(2, -1);
    EXPECT_TRUE(RectIs(r, INT_MIN, INT_MAX, INT_MIN + 1, INT_MIN));
    EXPECT_EQ(CRect(INT_MIN, 0, INT_MAX, 0).Width(), -1);
    EXPECT_EQ(CRect(INT_MAX, INT_MAX, INT_MAX, INT_MAX).CenterPoint(), CPoint(INT_MAX, INT_MAX));
    CRect s(0, 0, 1, 1);
    s.InflateRect(INT_MIN, INT_MIN);
    s.DeflateRect(INT_MIN, INT_MIN);
    EXPECT_EQ(s, CRect(0, 0, 1, 1));
    EXPECT_EQ(-CPoint(INT_MIN, 0), CPoint(INT_MIN, 0));
    EXPECT_EQ(CPoint(INT_MAX, 0) + CSize(1, 0), CPoint(INT_MIN, 0));
}

} // namespace
