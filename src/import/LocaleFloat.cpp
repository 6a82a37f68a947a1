#include "import/LocaleFloat.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>

namespace kvor {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The significant digits of a decimal number and the power of ten of its point, so that a
// number of any length is converted from a bounded text: value = 0.DIGITS x 10^Scale. Beyond
// KeptDigits significant digits (more than the 767 a double's rounding can depend on) only
// whether a non-zero digit followed matters, and it is kept as one more digit 1.
class SignificantDigits {
public:
    void Integer(char digit) {
        if (m_count == 0 && digit == '0') {
            return;
        }
        Keep(digit);
        ++m_scale;
    }
    void Fraction(char digit) {
        if (m_count == 0 && digit == '0') {
            --m_scale;
            return;
        }
        Keep(digit);
    }

    // The value with this sign and the written exponent (already bounded), as std::from_chars
    // reads it: nothing when it is beyond the double range.
    std::optional<double> Value(bool negative, long long exponent) const {
        if (m_count == 0) {
            return negative ? -0.0 : 0.0;
        }
        char text[KeptDigits + 40];
        std::size_t size = 0;
        if (negative) {
            text[size++] = '-';
        }
        text[size++] = '0';
        text[size++] = '.';
        for (std::size_t i = 0; i < m_count; ++i) {
            text[size++] = m_digits[i];
        }
        if (m_dropped) {
            text[size++] = '1';
        }
        text[size++] = 'e';
        // Far beyond the range of a double either way; keeps the sum small.
        const long long power = std::clamp(m_scale + exponent, -ExponentBound, ExponentBound);
        const auto [end, ec] = std::to_chars(text + size, text + sizeof text, power);
        if (ec != std::errc{}) {
            return std::nullopt;
        }
        double value = 0;
        const auto [stop, error] = std::from_chars(text, end, value, std::chars_format::general);
        if (error != std::errc{} || stop != end) {
            return std::nullopt;
        }
        return value;
    }

private:
    static constexpr std::size_t KeptDigits = 800;
    static constexpr long long ExponentBound = 100000;

    void Keep(char digit) {
        if (m_count < KeptDigits) {
            m_digits[m_count++] = digit;
        } else if (digit != '0') {
            m_dropped = true;
        }
    }

    char m_digits[KeptDigits]; // the first m_count are set
    std::size_t m_count = 0;
    bool m_dropped = false;
    long long m_scale = 0;
};

// The written exponent, held at a bound far beyond the double range.
constexpr long long ExponentLimit = 1000000000000LL;

} // namespace

std::string_view SplitAtSeparator(std::string_view& text, std::string_view separator) {
    const std::size_t p = separator.empty() ? std::string_view::npos : text.find(separator);
    if (p == std::string_view::npos) {
        const std::string_view head = text;
        text = {};
        return head;
    }
    const std::string_view head = text.substr(0, p);
    text.remove_prefix(p + separator.size());
    return head;
}

std::string ToSystemDecimal(std::string text, char decimalSeparator) {
    const char system = decimalSeparator == ',' ? ',' : '.';
    const char foreign = system == '.' ? ',' : '.';
    const std::size_t p = text.find(foreign);
    if (p != std::string::npos) {
        text[p] = system;
    }
    return text;
}

std::optional<double> ParseLocaleFloat(std::string_view text, char decimalSeparator) {
    const char system = decimalSeparator == ',' ? ',' : '.';
    const char foreign = system == '.' ? ',' : '.';
    // ToSystemDecimal without a copy: the first foreign mark reads as the system's.
    const std::size_t swapped = text.find(foreign);
    const auto at = [&](std::size_t i) { return i == swapped ? system : text[i]; };

    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && IsBlank(text[i])) {
        ++i;
    }
    while (end > i && IsBlank(text[end - 1])) {
        --end;
    }

    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    SignificantDigits number;
    std::size_t digits = 0;
    for (; i < end && IsDigit(text[i]); ++i, ++digits) {
        number.Integer(text[i]);
    }
    if (i < end && at(i) == system) {
        for (++i; i < end && IsDigit(text[i]); ++i, ++digits) {
            number.Fraction(text[i]);
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    long long exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        std::size_t exponentDigits = 0;
        for (; i < end && IsDigit(text[i]); ++i, ++exponentDigits) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), ExponentLimit);
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    if (i != end) {
        return std::nullopt;
    }
    return number.Value(negative, exponent);
}

} // namespace kvor
