#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "gameplay_ui/hud/NumberFormat.h"

namespace Bowsiege {

// The base of every full-screen screen of the battle scene; it also formats the
// numbers that its screen and panels show.
class UIScreen : public engine::Behaviour, public INumberFormat {
public:
    // Magnitude suffixes, one per division by 1000.
    std::array<std::string, 3> numerate{"", "K", "M"};

    // `num` shortened by thousands ("1.5K", "5000M") and written with the
    // pattern "#" (whole numbers) or "#.##" (up to two decimals, trailing zeros
    // dropped); a pattern's decimals are the '#' after its '.'. Exactly 0 is "0";
    // a value that rounds to nothing is the empty text, as the pattern writes it.
    std::string FormatNum(double num, const std::string& format) const override;
};

}  // namespace Bowsiege
