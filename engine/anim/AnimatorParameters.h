#pragma once

#include <string>
#include <vector>

namespace engine {

// Index of a parameter in its controller's parameter list.
using ParameterId = int;

enum class AnimatorParameterType { Trigger, Float, Bool };

const char* ParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type;
    float defaultValue = 0;  // a bool or trigger is set when not 0
};

// The values of one animator's parameters, read by conditions and clips.
// Bools and triggers are kept as 0 or 1.
class AnimatorParameters {
public:
    AnimatorParameters() = default;
    explicit AnimatorParameters(const std::vector<AnimatorParameter>& declared);

    float Float(ParameterId id) const { return values_.at(size_t(id)); }
    bool Bool(ParameterId id) const { return Float(id) != 0; }
    void Set(ParameterId id, float value) { values_.at(size_t(id)) = value; }
    void Set(ParameterId id, bool value) { Set(id, value ? 1.0f : 0.0f); }

private:
    std::vector<float> values_;
};

}  // namespace engine
