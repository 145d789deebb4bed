#pragma once

namespace Bowsiege {

// Hue, saturation and value of a colour.
struct HSV {
    float h = 0;
    float s = 0;
    float v = 0;
};

}  // namespace Bowsiege
