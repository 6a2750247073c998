// Display texts of parameter values, and the conversion between mimic and window coordinates.
#include <DerOde.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// Exact decimal text of a whole number held in a double (every float's integer part is one).
std::string WholeNumberText(double dWhole) {
    char szText[400];
    const auto result = std::to_chars(szText, szText + sizeof szText, dWhole, std::chars_format::fixed, 0);
    return std::string(szText, result.ptr);
}

// The digit loop: each place takes the next decimal of the remainder, with 0.05 absorbing the float's
// representation error. Empty when a place reaches 10, which happens when the previous place was
// raised by that 0.05 or, at the first place, when the fraction is 0.995 or more.
std::optional<std::string> LoopDigits(float fAbs, UINT nDecimals) {
    std::string digits;
    float r = fAbs;
    for (UINT i = 0; i < nDecimals; ++i) {
        const double n = std::trunc(static_cast<double>(r));
        const double t = static_cast<double>(r) * 10.0 - n * 10.0;
        r = static_cast<float>(t);
        const int nDigit = static_cast<int>(t + 0.05);
        if (nDigit > 9)
            return std::nullopt;
        digits += static_cast<char>('0' + nDigit);
    }
    return digits;
}

// The first nDecimals digits after the point of the shortest text that reads back as fAbs, padded with
// zeros. Used where the loop cannot give a single digit.
std::string CutShortestDigits(float fAbs, UINT nDecimals) {
    char szText[128];
    const auto result = std::to_chars(szText, szText + sizeof szText, fAbs, std::chars_format::fixed);
    const std::string text(szText, result.ptr);
    const auto nPoint = text.find('.');
    std::string digits = nPoint == std::string::npos ? std::string() : text.substr(nPoint + 1);
    digits.resize(nDecimals, '0');
    return digits;
}

// Truncation towards zero that stays defined outside the 32-bit range: it saturates, and NaN gives 0.
// The WORD forms keep the low 16 bits of this result.
LONG TruncateToLong(double dValue) {
    if (std::isnan(dValue))
        return 0;
    if (dValue >= 2147483648.0)
        return INT32_MAX;
    if (dValue <= -2147483649.0)
        return INT32_MIN;
    return static_cast<LONG>(dValue);
}

LONG Divide(LONG nValue, float fRatio) {
    return TruncateToLong(static_cast<double>(nValue) / fRatio);
}
LONG Multiply(LONG nValue, float fRatio) {
    return TruncateToLong(static_cast<double>(nValue) * fRatio);
}

} // namespace

CString ftoa(float fValue, UINT nDecimals) {
    if (std::isnan(fValue))
        return "nan";
    if (std::isinf(fValue))
        return fValue < 0 ? "-inf" : "inf";
    const float fAbs = std::fabs(fValue);
    std::string text = fValue < 0 ? "-" : "";
    text += WholeNumberText(std::trunc(static_cast<double>(fAbs)));
    if (nDecimals == 0)
        return text.c_str();
    text += '.';
    const auto loopDigits = LoopDigits(fAbs, nDecimals);
    text += loopDigits ? *loopDigits : CutShortestDigits(fAbs, nDecimals);
    return text.c_str();
}

CRect RealToLog(const CRect& rc, const float& fRatioX, const float& fRatioY) {
    return {Divide(rc.left, fRatioX), Divide(rc.top, fRatioY), Divide(rc.right, fRatioX),
            Divide(rc.bottom, fRatioY)};
}

CPoint RealToLog(const CPoint& pt, const float& fRatioX, const float& fRatioY) {
    return {Divide(pt.x, fRatioX), Divide(pt.y, fRatioY)};
}

WORD RealToLog(const WORD& w, const float& fRatio) {
    return static_cast<WORD>(Divide(w, fRatio));
}

CRect LogToReal(const CRect& rc, const float& fRatioX, const float& fRatioY) {
    return {Multiply(rc.left, fRatioX), Multiply(rc.top, fRatioY), Multiply(rc.right, fRatioX),
            Multiply(rc.bottom, fRatioY)};
}

CPoint LogToReal(const CPoint& pt, const float& fRatioX, const float& fRatioY) {
    return {Multiply(pt.x, fRatioX), Multiply(pt.y, fRatioY)};
}

WORD LogToReal(const WORD& w, const float& fRatio) {
    return static_cast<WORD>(Multiply(w, fRatio));
}
