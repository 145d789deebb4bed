#pragma once

#include <vector>

namespace Bowsiege {

// A value along 0..1 given by keys joined with straight lines, flat before the
// first key and after the last; an authored shape such as a fade or a size ramp.
class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
    };

    // 0 everywhere.
    Curve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit Curve(std::vector<Key> keys);
    static Curve Constant(float value) { return Curve({{0, value}}); }
    // `from` at 0 to `to` at 1.
    static Curve Linear(float from, float to) { return Curve({{0, from}, {1, to}}); }

    float Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace Bowsiege
