#include "gameplay_ui/UIScreen.h"

#include <cmath>
#include <cstdio>

namespace Bowsiege {

namespace {

int DecimalsOf(std::string_view format) {
    const size_t point = format.find('.');
    if (point == std::string_view::npos)
        return 0;
    int decimals = 0;
    for (char c : format.substr(point + 1))
        if (c == '#')
            ++decimals;
    return decimals;
}

// The custom numeric pattern of '#' digits: no group separators, no leading zero,
// half away from zero, trailing zeros and a bare point dropped; '.' as separator.
std::string WithPattern(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(std::fabs(value) * scale);  // half away from zero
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
        std::string decimalsText(size_t(decimals), '0');
        for (int i = decimals - 1; i >= 0; --i, fraction /= 10)
            decimalsText[size_t(i)] = char('0' + fraction % 10);
        while (!decimalsText.empty() && decimalsText.back() == '0')
            decimalsText.pop_back();
        text += "." + decimalsText;
    }
    return text;
}

}  // namespace

std::string UIScreen::FormatNum(double num, const std::string& format) const {
    if (num == 0)
        return "0";
    double value = num;
    size_t i = 0;
    while (i + 1 < numerate.size() && value >= 1000) {
        value /= 1000;
        ++i;
    }
    return WithPattern(value, DecimalsOf(format)) + numerate[i];
}

}  // namespace Bowsiege
