#pragma once

#include <cstdint>
#include <utility>

#include "gameplay/battle/BattleRandom.h"

namespace Bowsiege::ListUtils {

// Permutes the list in place (Fisher-Yates from the end); any generator with
// Next(max) in [0, max) serves. A list of 0 or 1 items draws nothing.
template <class List, class Generator>
void Shuffle(List& list, Generator& random) {
    auto n = list.size();
    while (n > 1) {
        auto k = decltype(n)(random.Next(int32_t(n)));
        --n;
        using std::swap;
        swap(list[k], list[n]);
    }
}

// With the battle's shared shuffle generator.
template <class List>
void Shuffle(List& list) {
    Shuffle(list, BattleRandom::Shuffles());
}

}  // namespace Bowsiege::ListUtils
