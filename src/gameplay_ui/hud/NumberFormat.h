#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Bowsiege {

// Magnitude suffixes, one per division by 1000.
using Numerate = std::array<std::string, 3>;
inline const Numerate ABBREVIATIONS{"", "K", "M"};

// The abbreviated numbers of the interface: 1500 with "#.##" reads "1.5K",
// 5 000 000 000 with "#" reads "5000M", and 0 reads "0" whatever the pattern.
// Patterns are "#" (whole, empty when it rounds to 0) and "#.##" (up to two
// decimals, no trailing zeros, no zero before the point); a pattern's decimals
// are the '#' after its '.'; halves round away from zero; the decimal separator
// is always ".". Negative numbers are never divided.
std::string FormatNum(double num, std::string_view format,
                      const Numerate& numerate = ABBREVIATIONS);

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
