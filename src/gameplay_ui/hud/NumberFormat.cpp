#include "gameplay_ui/hud/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace Bowsiege {

namespace {

constexpr double THOUSAND = 1000;

int Decimals(std::string_view format) {
    const size_t point = format.find('.');
    if (point == std::string_view::npos)
        return 0;
    int decimals = 0;
    for (char c : format.substr(point + 1))
        if (c == '#')
            ++decimals;
    return decimals;
}

// `value` under a pattern of '#' digits: no digit is written that is not needed.
// The whole part stays a double, so numbers past the range of an integer keep
// their digits.
std::string Pattern(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(std::fabs(value) * scale);  // halves away from zero
    if (scaled == 0)
        return "";
    const double whole = std::floor(scaled / scale);
    auto fraction = static_cast<long long>(scaled - whole * scale);
    std::string text = value < 0 ? "-" : "";
    if (whole > 0) {
        char digits[400];
        std::snprintf(digits, sizeof digits, "%.0f", whole);
        text += digits;
    }
    if (fraction > 0) {
        std::string fractionDigits(size_t(decimals), '0');
        for (int i = decimals - 1; i >= 0; --i, fraction /= 10)
            fractionDigits[size_t(i)] = char('0' + fraction % 10);
        while (fractionDigits.back() == '0') fractionDigits.pop_back();
        text += "." + fractionDigits;
    }
    return text;
}

}  // namespace

std::string FormatNum(double num, std::string_view format, const Numerate& numerate) {
    if (num == 0)
        return "0";
    size_t i = 0;
    while (i + 1 < numerate.size() && num >= THOUSAND) {
        num /= THOUSAND;
        ++i;
    }
    return Pattern(num, Decimals(format)) + numerate[i];
}

}  // namespace Bowsiege
