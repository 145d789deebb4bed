#pragma once

#include <chrono>

#include "gameplay/start/RateUsTime.h"

namespace start_tests {

// A local wall-clock time to the minute.
inline Vantrel::LocalTime At(int y, unsigned m, unsigned d, int h, int min) {
    using namespace std::chrono;
    return local_days{year{y} / m / d} + hours{h} + minutes{min};
}

}  // namespace start_tests
