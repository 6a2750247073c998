#include <DerOde.h>

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct FtoaCase {
    float value;
    UINT decimals;
    const char* text;
};

TEST(Ftoa, CutsToTheRequestedDecimals) {
    const float inf = std::numeric_limits<float>::infinity();
    const FtoaCase cases[] = {
        {12.5f, 1, "12.5"},
        {-3.25f, 2, "-3.25"},
        {7.0f, 2, "7.00"},
        {0.5f, 0, "0"},
        {-0.5f, 0, "-0"},
        {-0.04f, 1, "-0.0"},
        {3.14159f, 3, "3.141"},
        {100.0f, 0, "100"},
        {1.96f, 1, "1.9"},
        {2.3f, 1, "2.3"},
        {21.37f, 1, "21.3"},
        {0.15f, 2, "0.15"},
        {-0.0f, 1, "0.0"}, // not below 0
        {0.0f, 3, "0.000"},
        {1e-45f, 2, "0.00"},
        {2147483520.0f, 0, "2147483520"}, // the largest float below 2^31
        {16777216.0f, 2, "16777216.00"},
        // A place where the loop reaches 10: the float's shortest form, cut.
        {2.3f, 2, "2.30"},
        {1.999f, 1, "1.9"},
        {0.999999f, 3, "0.999"},
        {-5.9996f, 3, "-5.999"},
        // The loop raises a digit that is followed by 0.95 units or more; when that makes the next
        // place reach 10, the cut of the shortest form decides the whole fraction.
        {1.4996f, 1, "1.5"},
        {1.4996f, 2, "1.49"},
        // Outside the 32-bit range: the exact integer part of the float; no number: a word.
        {3e9f, 1, "3000000000.0"},
        {-3e9f, 0, "-3000000000"},
        {1e38f, 0, "99999996802856924650656260769173209088"},
        {inf, 2, "inf"},
        {-inf, 2, "-inf"},
        {std::nanf(""), 1, "nan"},
    };
    for (const FtoaCase& c : cases)
        EXPECT_STREQ(ftoa(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

// The digit loop exactly as stated, with its digits kept as numbers (a 10 stays a 10).
std::vector<int> StatedLoopDigits(float value, UINT decimals) {
    std::vector<int> digits;
    float r = std::fabs(value);
    for (UINT i = 0; i < decimals; ++i) {
        const int n = static_cast<int>(r);
        const double t = static_cast<double>(r) * 10 - static_cast<double>(n) * 10;
        r = static_cast<float>(t);
        digits.push_back(static_cast<int>(t + 0.05));
    }
    return digits;
}

// The shortest decimal that reads back as value (>= 0), found by trying more and more significant
// digits, written without exponent.
std::string ShortestFixed(float value) {
    for (int precision = 1; precision <= 9; ++precision) {
        char szText[64];
        std::snprintf(szText, sizeof szText, "%.*e", precision - 1, static_cast<double>(value));
        if (std::strtof(szText, nullptr) != value)
            continue;
        std::string digits;
        const char* pch = szText;
        for (; *pch != 'e'; ++pch)
            if (*pch != '.')
                digits += *pch;
        const int exponent = std::atoi(pch + 1);
        if (exponent < 0)
            return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        const auto nInteger = static_cast<std::size_t>(exponent + 1);
        if (digits.size() <= nInteger)
            return digits + std::string(nInteger - digits.size(), '0');
        return digits.substr(0, nInteger) + "." + digits.substr(nInteger);
    }
    return {};
}

std::string ExpectedText(float value, UINT decimals) {
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(std::abs(static_cast<int>(value)));
    if (decimals == 0)
        return text;
    std::string fraction;
    for (int digit : StatedLoopDigits(value, decimals)) {
        if (digit > 9) {
            const std::string shortest = ShortestFixed(std::fabs(value));
            const auto nPoint = shortest.find('.');
            fraction = nPoint == std::string::npos ? "" : shortest.substr(nPoint + 1);
            fraction.resize(decimals, '0');
            break;
        }
        fraction += static_cast<char>('0' + digit);
    }
    return text + "." + fraction;
}

// Against the stated loop wherever it gives single digits, against the cut shortest form elsewhere.
TEST(Ftoa, AgreesWithTheDigitLoopAndTheShortestForm) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::uint32_t> anyBits;
    std::uniform_int_distribution<int> mantissa(0, 999999);
    std::uniform_int_distribution<int> scale(0, 4);
    std::uniform_real_distribution<float> nearWhole(0.0f, 0.006f);
    int nTens = 0;
    for (int i = 0; i < 30000; ++i) {
        float value = 0;
        switch (i % 3) {
        case 0: // any float whose integer part fits 32 bits
            do
                value = std::bit_cast<float>(anyBits(random));
            while (!(std::fabs(value) < 2147483648.0f));
            break;
        case 1: // decimal-looking values such as 2.3 or 1.999
            value = static_cast<float>(mantissa(random) / std::pow(10.0, scale(random)));
            break;
        default: // just below a whole number, where places reach 10
            value = static_cast<float>(mantissa(random) % 1000) + 1.0f - nearWhole(random);
            break;
        }
        if (i % 2)
            value = -value;
        for (UINT decimals = 0; decimals <= 7; ++decimals) {
            const std::vector<int> digits = StatedLoopDigits(value, decimals);
            nTens += std::any_of(digits.begin(), digits.end(), [](int d) { return d > 9; });
            ASSERT_STREQ(ftoa(value, decimals), ExpectedText(value, decimals).c_str())
                << std::hexfloat << value << " with " << decimals;
        }
    }
    EXPECT_GT(nTens, 1000); // the shortest-form branch was exercised
}

struct RectCase {
    CRect rc;
    float ratioX;
    float ratioY;
    CRect toLog;
    CRect toReal;
};

TEST(LogicalCoordinates, ConvertsEveryCoordinateOnItsOwnAndTruncatesTowardsZero) {
    const RectCase cases[] = {
        {{10, 20, 30, 41}, 2.0f, 2.0f, {5, 10, 15, 20}, {20, 40, 60, 82}},
        {{5, 10, 15, 20}, 1.5f, 1.5f, {3, 6, 10, 13}, {7, 15, 22, 30}},
        {{10, 20, 30, 40}, 2.0f, 4.0f, {5, 5, 15, 10}, {20, 80, 60, 160}},
        {{-7, -9, 7, 9}, 2.0f, 2.0f, {-3, -4, 3, 4}, {-14, -18, 14, 18}},
        {{-7, 7, 0, 0}, 1.5f, 1.5f, {-4, 4, 0, 0}, {-10, 10, 0, 0}},
        // Exact in double precision; a float would turn 16777217 into 16777216.
        {{16777217, -16777217, 0, 0}, 1.0f, 1.0f, {16777217, -16777217, 0, 0}, {16777217, -16777217, 0, 0}},
        // Beyond the 32-bit range the results saturate.
        {{INT_MAX, INT_MIN, 1, -1}, 0.5f, 0.5f, {INT_MAX, INT_MIN, 2, -2}, {1073741823, -1073741824, 0, 0}},
        {{3, -3, 0, 0}, 1e-30f, 1e-30f, {INT_MAX, INT_MIN, 0, 0}, {0, 0, 0, 0}},
    };
    for (const RectCase& c : cases) {
        EXPECT_EQ(RealToLog(c.rc, c.ratioX, c.ratioY), c.toLog) << c.rc.left << " " << c.ratioX;
        EXPECT_EQ(LogToReal(c.rc, c.ratioX, c.ratioY), c.toReal) << c.rc.left << " " << c.ratioX;
        const CPoint topLeft = c.rc.TopLeft();
        EXPECT_EQ(RealToLog(topLeft, c.ratioX, c.ratioY), c.toLog.TopLeft());
        EXPECT_EQ(LogToReal(topLeft, c.ratioX, c.ratioY), c.toReal.TopLeft());
    }
}

TEST(LogicalCoordinates, PointFollowsTheRules) {
    EXPECT_EQ(RealToLog(CPoint(-7, 7), 2.0f, 2.0f), CPoint(-3, 3));
    // A ratio of no number gives 0 rather than an undefined conversion.
    const float nan = std::nanf("");
    EXPECT_EQ(LogToReal(CPoint(5, 5), nan, 1.0f), CPoint(0, 5));
}

TEST(LogicalCoordinates, WordFormsKeepTheLowSixteenBits) {
    struct Case {
        WORD value;
        float ratio;
        WORD toLog;
        WORD toReal;
    };
    const Case cases[] = {
        {7, 2.0f, 3, 14},
        {5, 1.5f, 3, 7},
        {65535, 0.5f, 65534, 32767}, // 131070 keeps its low 16 bits
        {40000, 2.0f, 20000, 14464}, // 80000 likewise
        {0, 3.0f, 0, 0},
        {1, 1e-30f, 65535, 0}, // saturated at 0x7FFFFFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RealToLog(c.value, c.ratio), c.toLog) << c.value << " / " << c.ratio;
        EXPECT_EQ(LogToReal(c.value, c.ratio), c.toReal) << c.value << " * " << c.ratio;
    }
}

} // namespace
