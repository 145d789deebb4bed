#include "gameplay_ui/hud/NumberFormat.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace Bowsiege {

namespace {

constexpr std::array<const char*, 3> NUMERATE = {"", "K", "M"};
constexpr double THOUSAND = 1000;

int Decimals(std::string_view format) {
    size_t point = format.find('.');
    return point == std::string_view::npos ? 0 : int(format.size() - point - 1);
}

// `value` under a pattern of '#' digits: no digit is written that is not needed.
std::string Pattern(double value, int decimals) {
    const int64_t scale = int64_t(std::pow(10.0, decimals));
    const int64_t scaled = std::llround(std::fabs(value) * double(scale));  // halves away from zero
    if (scaled == 0)
        return "";
    std::string text = value < 0 ? "-" : "";
    if (int64_t whole = scaled / scale; whole > 0)
        text += std::to_string(whole);
    int64_t fraction = scaled % scale;
    if (fraction > 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, size_t(decimals) - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return text;
}

}  // namespace

std::string FormatNum(double num, std::string_view format) {
    if (num == 0)
        return "0";
    size_t i = 0;
    while (i + 1 < NUMERATE.size() && num >= THOUSAND) {
        num /= THOUSAND;
        ++i;
    }
    return Pattern(num, Decimals(format)) + NUMERATE[i];
}

}  // namespace Bowsiege
