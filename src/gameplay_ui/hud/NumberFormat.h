#pragma once

#include <string>
#include <string_view>

namespace Bowsiege {

// The abbreviated numbers of the interface: 1500 with "#.##" reads "1.5K",
// 5 000 000 000 with "#" reads "5000M", and 0 reads "0" whatever the pattern.
// Patterns are "#" (whole, empty when it rounds to 0) and "#.##" (up to two
// decimals, no trailing zeros, no zero before the point); halves round away
// from zero; the decimal separator is always ".".
std::string FormatNum(double num, std::string_view format);

// What writes a panel's numbers: the screen that holds the panel.
class INumberFormat {
public:
    virtual ~INumberFormat() = default;
    virtual std::string FormatNum(double num, const std::string& format) const = 0;
};

// The interface's own format, for holders that do not bring one.
class AbbreviatedNumbers final : public INumberFormat {
public:
    std::string FormatNum(double num, const std::string& format) const override {
        return Bowsiege::FormatNum(num, format);
    }
};

}  // namespace Bowsiege
