/*
 * Parses the number at the start of a text by hand, apart from the final conversion.
 * getLeadingNumber gathers at most 40 significant digits and a decimal scale, caps the exponent,
 * and settles values far beyond double's range itself. It then hands only a plain digit string
 * with an exponent to from_chars. getLeadingFloat narrows that result and saturates to infinity.
 * getLeadingInteger reads digits alone and saturates to int.
 */
#include "TextNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
bool isDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

juce::String::CharPointerType skipBlanks (juce::String::CharPointerType p) noexcept
{
    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
        ++p;
    return p;
}
} // namespace

double getLeadingNumber (const juce::String& text)
{
    // The significant digits go to a plain ASCII buffer with the exponent
    // adjusted, so that the conversion never sees "inf", "nan", hex forms or
    // the locale, and no digit count or exponent can overflow a counter.
    constexpr int maxSignificantDigits = 40;     // double needs 17
    constexpr long long exponentLimit = 1000000; // far beyond double's range either way
    constexpr long long beyondDouble = 400;      // 1e400 is infinite, 1e-400 is zero

    // Blanks are skipped only before the sign: "- 5" finds no digit after the sign and reads 0.
    auto p = skipBlanks (text.getCharPointer());
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = (*p == '-');
        ++p;
    }

    char digits[maxSignificantDigits];
    int numDigits = 0;
    long long scale = 0; // the value is digits * 10^(scale + exponent)
    bool anyDigit = false;

    for (; isDigit (*p); ++p)
    {
        anyDigit = true;
        // Leading integer zeros are dropped with no effect on the scale, so "007" reads as digits
        // "7".
        if (numDigits == 0 && *p == '0')
            continue;
        if (numDigits < maxSignificantDigits)
            digits[numDigits++] = (char) *p;
        else
            ++scale; // a dropped integer digit still counts
    }
    if (*p == '.')
    {
        for (++p; isDigit (*p); ++p)
        {
            anyDigit = true;
            // Fraction zeros before the first significant digit only shift the scale: "0.005"
            // gives digits "5" and scale -3. Fraction digits beyond the 40 kept are dropped
            // without a scale change, which truncates.
            if (numDigits == 0 && *p == '0')
                --scale;
            else if (numDigits < maxSignificantDigits)
            {
                digits[numDigits++] = (char) *p;
                --scale;
            }
        }
    }
    // Texts such as ".", "e5" or "-" have no digit and read 0.
    if (! anyDigit)
        return 0.0;

    long long exponent = 0;
    // An "e" with no digits after it, as in "5e" or "5e+", leaves exponent 0, so these read 5.
    if (*p == 'e' || *p == 'E')
    {
        auto q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-')
        {
            negativeExponent = (*q == '-');
            ++q;
        }
        for (; isDigit (*q); ++q)
            exponent = std::min (exponentLimit, exponent * 10 + (*q - '0'));
        if (negativeExponent)
            exponent = -exponent;
    }

    // All-zero texts such as "-0.000" return +0.
    if (numDigits == 0)
        return 0.0; // also "-0": no negative zero reaches a document

    const long long decimalExponent = scale + exponent;
    double magnitude = 0.0;
    // The value lies below 10^(decimalExponent + numDigits). "1e400" gives 400 + 1 = 401, above
    // the limit, so it is infinite. Sums below -400 leave magnitude 0.
    if (decimalExponent + numDigits > beyondDouble)
        magnitude = std::numeric_limits<double>::infinity();
    else if (decimalExponent + numDigits >= -beyondDouble)
    {
        char buffer[maxSignificantDigits + 32];
        // For "12.5e3" the digits are "125", scale -1 and exponent 3, so the buffer holds "125e2",
        // which is 12500. The precision bounds the read of the unterminated digits.
        const int length = std::snprintf (buffer, sizeof (buffer), "%.*se%lld", numDigits, digits, decimalExponent);
        const auto result = std::from_chars (buffer, buffer + length, magnitude, std::chars_format::general);
        // Values inside the ±400 window can still fall outside double's range: "1e309" reads as
        // infinity, and "1e-330" as 0.
        if (result.ec == std::errc::result_out_of_range)
            magnitude = decimalExponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }

    return negative ? -magnitude : magnitude;
}

float getLeadingFloat (const juce::String& text)
{
    const double x = getLeadingNumber (text);
    constexpr double largest = std::numeric_limits<float>::max();
    // Infinity from getLeadingNumber also passes these tests. A finite 1e39 exceeds float's
    // largest value and becomes infinity here.
    if (x > largest)
        return std::numeric_limits<float>::infinity();
    if (x < -largest)
        return -std::numeric_limits<float>::infinity();
    return (float) x;
}

int getLeadingInteger (const juce::String& text)
{
    auto p = skipBlanks (text.getCharPointer());
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = (*p == '-');
        ++p;
    }

    // The cap is INT_MAX + 1 so that "-2147483648" reaches INT_MIN exactly. "99999999999" stops at
    // 2147483648, and jlimit then gives 2147483647.
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 magnitude = 0;
    // Only digits are read, so "12.7" reads 12 and "1e3" reads 1.
    while (isDigit (*p))
    {
        magnitude = std::min (limit, magnitude * 10 + (*p - '0'));
        ++p;
    }

    const juce::int64 value = negative ? -magnitude : magnitude;
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(),
                               value);
}
