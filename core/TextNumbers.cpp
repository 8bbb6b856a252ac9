#include "TextNumbers.h"

#include <charconv>
#include <cmath>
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
    // Copy the accepted characters to a plain ASCII buffer so that the
    // conversion never sees "inf", "nan" or hex forms, nor the locale.
    constexpr int maxChars = 512;
    char buffer[maxChars];
    int length = 0;
    auto push = [&] (juce::juce_wchar c) {
        if (length < maxChars - 1)
            buffer[length++] = (char) c;
    };

    auto p = skipBlanks (text.getCharPointer());
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = (*p == '-');
        ++p;
    }

    int mantissaDigits = 0;
    int integerDigits = 0; // significant digits before the point
    while (isDigit (*p))
    {
        if (integerDigits > 0 || *p != '0')
            ++integerDigits;
        push (*p);
        ++p;
        ++mantissaDigits;
    }
    if (*p == '.')
    {
        push ('.');
        ++p;
        while (isDigit (*p))
        {
            push (*p);
            ++p;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return 0.0;

    long exponent = 0;
    if (*p == 'e' || *p == 'E')
    {
        auto q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-')
        {
            negativeExponent = (*q == '-');
            ++q;
        }
        if (isDigit (*q))
        {
            push ('e');
            if (negativeExponent)
                push ('-');
            while (isDigit (*q))
            {
                push (*q);
                if (exponent < 100000)
                    exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            if (negativeExponent)
                exponent = -exponent;
        }
    }

    double magnitude = 0.0;
    const auto result = std::from_chars (buffer, buffer + length, magnitude, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        magnitude = (integerDigits + exponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;

    return negative ? -magnitude : magnitude;
}

float getLeadingFloat (const juce::String& text)
{
    const double x = getLeadingNumber (text);
    constexpr double largest = std::numeric_limits<float>::max();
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

    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 magnitude = 0;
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
