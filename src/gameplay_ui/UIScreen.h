#pragma once

#include <string>

#include "engine/core/Component.h"
#include "gameplay_ui/hud/NumberFormat.h"

namespace Bowsiege {

// The base of every full-screen screen of the battle scene; it also formats the
// numbers that its screen and panels show.
class UIScreen : public engine::Behaviour, public INumberFormat {
public:
    // Magnitude suffixes, one per division by 1000.
    Numerate numerate = ABBREVIATIONS;

    // The interface's abbreviated number (see Bowsiege::FormatNum) with this
    // screen's suffixes.
    std::string FormatNum(double num, const std::string& format) const override;
};

}  // namespace Bowsiege
