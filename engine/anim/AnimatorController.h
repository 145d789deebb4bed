#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorParameters.h"
#include "engine/anim/Pose.h"

namespace engine {

class AnimatorController;

// One test on a parameter; a transition fires when all of its conditions hold.
struct AnimatorCondition {
    enum class Mode { Trigger, Greater, Less, Equals };

    std::string parameter;
    Mode mode = Mode::Trigger;
    float threshold = 0;  // Greater and Less
    bool value = true;    // Equals

    static AnimatorCondition Trigger(std::string name) { return {std::move(name), Mode::Trigger}; }
    static AnimatorCondition Greater(std::string name, float threshold) {
        return {std::move(name), Mode::Greater, threshold};
    }
    static AnimatorCondition Less(std::string name, float threshold) {
        return {std::move(name), Mode::Less, threshold};
    }
    static AnimatorCondition Equals(std::string name, bool value) {
        return {std::move(name), Mode::Equals, 0, value};
    }
};

struct TransitionSettings {
    std::vector<AnimatorCondition> conditions{};
    // Normalised time of the source state (1 = the end of its first pass) before
    // which the transition may not fire; it counts passes, so 2.5 waits for the third.
    std::optional<float> exitTime{};
    float duration = 0;  // cross-fade, seconds
    // Any-state transitions only: may restart the state they lead to.
    bool canTransitionToSelf = false;
};

struct AnimatorTransition {
    struct Condition {
        ParameterId parameter;
        AnimatorCondition::Mode mode;
        float threshold;
        bool value;
    };
    int destination = 0;
    std::vector<Condition> conditions;
    std::optional<float> exitTime{};
    float duration = 0;
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    std::vector<AnimatorTransition> transitions;

    // Seconds of one pass; an empty state counts one second for exit times.
    float Length() const { return clip.sample && clip.length > 0 ? clip.length : 1.0f; }
};

// A state machine of its own. The base layer poses the bones; every layer after
// it adds its pose on top of the ones below, times its weight (an overlay, such
// as a flinch that plays over whatever the body is doing).
class AnimatorLayer {
public:
    AnimatorLayer(const AnimatorController& controller, std::string name, float weight);
    AnimatorLayer(const AnimatorLayer&) = delete;
    AnimatorLayer& operator=(const AnimatorLayer&) = delete;

    // The first state added is the one the layer starts in.
    void AddState(std::string name, AnimationClip clip = {}, float speed = 1);
    void SetDefaultState(std::string_view name);
    // The names must be declared states and parameters; a mistake throws std::invalid_argument.
    void AddTransition(std::string_view from, std::string_view to, TransitionSettings settings);
    // Checked before the current state's own transitions, from every state.
    void AddAnyStateTransition(std::string_view to, TransitionSettings settings);

    const std::string& Name() const { return name_; }
    float DefaultWeight() const { return weight_; }
    const std::vector<AnimatorState>& States() const { return states_; }
    int DefaultState() const { return defaultState_; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return anyState_; }
    // -1 when there is none.
    int FindState(std::string_view name) const;

private:
    int RequireState(std::string_view name, std::string_view role) const;
    AnimatorTransition Resolve(std::string_view from, std::string_view to,
                               TransitionSettings settings) const;

    const AnimatorController& controller_;
    std::string name_;
    float weight_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> anyState_;
    int defaultState_ = 0;
};

// The description an Animator plays: parameters, bones, layers of states and
// transitions, and how to mirror. Build it completely, then share it (as a
// shared_ptr to const) between every animator that plays it.
class AnimatorController {
public:
    explicit AnimatorController(std::string name = {});
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    const std::string& Name() const { return name_; }

    ParameterId AddTrigger(std::string name);
    ParameterId AddFloat(std::string name, float defaultValue = 0);
    ParameterId AddBool(std::string name, bool defaultValue = false);
    // -1 when there is none.
    ParameterId FindParameter(std::string_view name) const;
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }

    // The animator binds each bone to the first object of that name below it.
    // Declaring a name twice gives the same id.
    BoneId AddBone(std::string name);
    BoneId FindBone(std::string_view name) const;
    const std::vector<std::string>& Bones() const { return bones_; }

    AnimatorLayer& BaseLayer() { return *layers_.front(); }
    AnimatorLayer& AddLayer(std::string name, float weight = 1);
    size_t LayerCount() const { return layers_.size(); }
    const AnimatorLayer& Layer(size_t index) const { return *layers_.at(index); }

    // Mirroring: while this bool parameter is set, the pose is reflected across
    // the character's own plane normal to the mirror axis (x, its left-right
    // axis, by default) and each bone's offset goes to its mirror bone: a name
    // ending in ".L" or "_L" pairs with the same name ending in ".R" or "_R".
    void SetMirrorParameter(std::string_view name);
    // Pairs two bones whose names do not follow the rule.
    void SetMirrorPair(std::string_view a, std::string_view b);
    void SetMirrorAxis(int axis);
    // -1 when the controller does not mirror.
    ParameterId MirrorParameter() const { return mirrorParameter_; }
    int MirrorAxis() const { return mirrorAxis_; }
    // For each bone, its mirror bone (itself when unpaired).
    const std::vector<BoneId>& MirrorMap() const { return mirrorOf_; }

private:
    ParameterId AddParameter(std::string name, AnimatorParameterType type, float defaultValue);
    BoneId RequireBone(std::string_view name) const;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<std::string> bones_;
    std::vector<BoneId> mirrorOf_;
    std::vector<std::unique_ptr<AnimatorLayer>> layers_;
    ParameterId mirrorParameter_ = -1;
    int mirrorAxis_ = 0;
};

}  // namespace engine
