/*
 * Names parameter types for error messages and fills an animator's values from the declared
 * defaults, one per parameter in declaration order, so that a ParameterId indexes both lists.
 */
#include "engine/anim/AnimatorParameters.h"

namespace engine {

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Bool:
            return "bool";
    }
    return "?";
}

AnimatorParameters::AnimatorParameters(const std::vector<AnimatorParameter>& declared) {
    values_.reserve(declared.size());
    for (const AnimatorParameter& p : declared) values_.push_back(p.defaultValue);
}

}  // namespace engine
