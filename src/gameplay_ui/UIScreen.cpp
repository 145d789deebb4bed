/*
 * Formats numbers for a screen, using that screen's own suffixes.
 */
#include "gameplay_ui/UIScreen.h"

namespace Bowsiege {

std::string UIScreen::FormatNum(double num, const std::string& format) const {
    return Bowsiege::FormatNum(num, format, numerate);
}

}  // namespace Bowsiege
