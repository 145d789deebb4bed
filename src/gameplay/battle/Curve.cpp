/*
 * Sorts the keys once on construction, so that each lookup can binary-search for its two
 * neighbours and blend them in a straight line.
 */
#include "gameplay/battle/Curve.h"

#include <algorithm>
#include <utility>

namespace Bowsiege {

Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

float Curve::Evaluate(float t) const {
    if (keys_.empty())
        return 0;
    if (!(t > keys_.front().time))  // not a number reads as the start
        return keys_.front().value;
    if (t >= keys_.back().time)
        return keys_.back().value;
    // Here t lies strictly inside the key range, so next has a predecessor and a.time <= t <
    // b.time keeps the divisor above zero.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float time, const Key& k) { return time < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    return a.value + (b.value - a.value) * ((t - a.time) / (b.time - a.time));
}

}  // namespace Bowsiege
