/*
 * Builds and checks the data an Animator plays: parameters, bones with their mirror partners, and
 * layers of states and transitions. Names are turned into indices while the controller is built,
 * so a wrong name or type throws std::invalid_argument here and not during playback. This sets the
 * order of calls: a state or parameter must exist before a transition names it, and a bone before
 * SetMirrorPair does. The lists behind the indices only grow, so an id once given out stays valid.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

namespace engine {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// "UpperArm.L" ↔ "UpperArm.R", "Hand_L" ↔ "Hand_R"; other names have no mirror name.
std::string MirrorName(std::string_view name) {
    // The test below reads the last two characters; with fewer, the unsigned size() - 2 would wrap
    // around.
    if (name.size() < 2)
        return {};
    char separator = name[name.size() - 2];
    char side = name.back();
    if ((separator != '.' && separator != '_') || (side != 'L' && side != 'R'))
        return {};
    std::string mirrored(name);
    mirrored.back() = side == 'L' ? 'R' : 'L';
    return mirrored;
}

// Lets Resolve refuse a condition of the wrong kind, such as a trigger tested with Equals, which
// the stored values could not reveal because bools and triggers are both plain floats.
AnimatorParameterType TypeFor(AnimatorCondition::Mode mode) {
    switch (mode) {
        case AnimatorCondition::Mode::Trigger:
            return AnimatorParameterType::Trigger;
        case AnimatorCondition::Mode::Greater:
        case AnimatorCondition::Mode::Less:
            return AnimatorParameterType::Float;
        case AnimatorCondition::Mode::Equals:
            return AnimatorParameterType::Bool;
    }
    return AnimatorParameterType::Float;
}

}  // namespace

// ---- layer -------------------------------------------------------------------

AnimatorLayer::AnimatorLayer(const AnimatorController& controller, std::string name, float weight)
    : controller_(controller), name_(std::move(name)), weight_(weight) {}

// Names must be unique within the layer because FindState stops at the first match. The check
// comes before the push, so a refused state leaves the layer as it was.
void AnimatorLayer::AddState(std::string name, AnimationClip clip, float speed) {
    if (FindState(name) >= 0)
        throw std::invalid_argument("Animator controller '" + controller_.Name() + "': layer '" +
                                    name_ + "' already has a state named " + Quoted(name));
    states_.push_back(AnimatorState{std::move(name), std::move(clip), speed, {}});
}

// The lookup throws before the assignment, so an unknown name keeps the earlier default. Without
// this call the default is index 0.
void AnimatorLayer::SetDefaultState(std::string_view name) {
    defaultState_ = RequireState(name, "default");
}

// Both ends and all conditions are checked before the state's list is touched, so a throw adds
// nothing. An unknown source is reported ahead of an unknown destination.
void AnimatorLayer::AddTransition(std::string_view from, std::string_view to,
                                  TransitionSettings settings) {
    int source = RequireState(from, "source");
    AnimatorTransition t = Resolve(from, to, std::move(settings));
    states_[size_t(source)].transitions.push_back(std::move(t));
}

// "any state" only fills the source's place in error messages; it is not looked up as a state.
void AnimatorLayer::AddAnyStateTransition(std::string_view to, TransitionSettings settings) {
    anyState_.push_back(Resolve("any state", to, std::move(settings)));
}

int AnimatorLayer::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            return int(i);
    return -1;
}

// The role only words the message, for example "has no destination state named".
int AnimatorLayer::RequireState(std::string_view name, std::string_view role) const {
    int state = FindState(name);
    if (state < 0)
        throw std::invalid_argument("Animator controller '" + controller_.Name() + "': layer '" +
                                    name_ + "' has no " + std::string(role) + " state named " +
                                    Quoted(name) + "; add it with AddState first");
    return state;
}

// Turns the names in the settings into indices and gives back a finished transition, or throws at
// the first mistake. It changes nothing in the layer; the two callers store the result.
AnimatorTransition AnimatorLayer::Resolve(std::string_view from, std::string_view to,
                                          TransitionSettings settings) const {
    std::string where = "Animator controller '" + controller_.Name() + "': transition " +
                        std::string(from) + " -> " + std::string(to);
    AnimatorTransition t;
    t.destination = RequireState(to, "destination");
    // One of the two is enough: a trigger may fire at any time, and an exit time alone makes a
    // state move on by itself.
    if (settings.conditions.empty() && !settings.exitTime)
        throw std::invalid_argument(where +
                                    " has neither a condition nor an exit time and would fire "
                                    "every frame");
    for (const AnimatorCondition& c : settings.conditions) {
        ParameterId id = controller_.FindParameter(c.parameter);
        if (id < 0)
            throw std::invalid_argument(where + " names no parameter " + Quoted(c.parameter) +
                                        "; declare it with AddTrigger, AddFloat or AddBool");
        // The id was just found in this same list, so the index is in range.
        AnimatorParameterType declared = controller_.Parameters()[size_t(id)].type;
        AnimatorParameterType wanted = TypeFor(c.mode);
        if (declared != wanted)
            throw std::invalid_argument(where + " tests " + Quoted(c.parameter) + " as a " +
                                        ParameterTypeName(wanted) + ", but it is a " +
                                        ParameterTypeName(declared));
        // Threshold and value are both copied whatever the mode; the mode decides which one
        // counts.
        t.conditions.push_back({id, c.mode, c.threshold, c.value});
    }
    t.exitTime = settings.exitTime;
    t.duration = settings.duration;
    t.canTransitionToSelf = settings.canTransitionToSelf;
    return t;
}

// ---- controller --------------------------------------------------------------

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
    // The base layer is made here so that BaseLayer() has a front element from the start and layer
    // 0 is the base. Each layer keeps a reference to this controller, which therefore must stay at
    // its address.
    layers_.push_back(std::make_unique<AnimatorLayer>(*this, "Base", 1.0f));
}

ParameterId AnimatorController::AddTrigger(std::string name) {
    return AddParameter(std::move(name), AnimatorParameterType::Trigger, 0);
}

ParameterId AnimatorController::AddFloat(std::string name, float defaultValue) {
    return AddParameter(std::move(name), AnimatorParameterType::Float, defaultValue);
}

// Stored as 1 or 0, the form in which AnimatorParameters keeps bools.
ParameterId AnimatorController::AddBool(std::string name, bool defaultValue) {
    return AddParameter(std::move(name), AnimatorParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}

// All types share one set of names, so a float and a trigger cannot have the same one.
ParameterId AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                             float defaultValue) {
    if (FindParameter(name) >= 0)
        throw std::invalid_argument("Animator controller '" + name_ +
                                    "' already has a parameter named " + Quoted(name));
    parameters_.push_back({std::move(name), type, defaultValue});
    // The id is the position of the entry just added: the third parameter gets 2.
    return ParameterId(parameters_.size() - 1);
}

ParameterId AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name)
            return ParameterId(i);
    return -1;
}

BoneId AnimatorController::AddBone(std::string name) {
    if (BoneId existing = FindBone(name); existing >= 0)
        return existing;
    BoneId id = BoneId(bones_.size());
    // Looked up before the name is moved into the list on the next line.
    BoneId mirror = FindBone(MirrorName(name));
    bones_.push_back(std::move(name));
    // Keeps mirrorOf_ as long as bones_. The pair is made when its second half arrives: "Hand_L"
    // as bone 0 first maps to itself, then "Hand_R" as bone 1 finds it and the map becomes {1, 0}.
    mirrorOf_.push_back(mirror >= 0 ? mirror : id);
    if (mirror >= 0)
        mirrorOf_[size_t(mirror)] = id;
    return id;
}

BoneId AnimatorController::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i] == name)
            return BoneId(i);
    return -1;
}

BoneId AnimatorController::RequireBone(std::string_view name) const {
    BoneId bone = FindBone(name);
    if (bone < 0)
        throw std::invalid_argument("Animator controller '" + name_ + "' has no bone named " +
                                    Quoted(name) + "; declare it with AddBone first");
    return bone;
}

// The layer lives on the heap, so the returned reference stays valid when later layers make the
// vector grow.
AnimatorLayer& AnimatorController::AddLayer(std::string name, float weight) {
    layers_.push_back(std::make_unique<AnimatorLayer>(*this, std::move(name), weight));
    return *layers_.back();
}

// Must follow AddBool for that name; a trigger or float is refused.
void AnimatorController::SetMirrorParameter(std::string_view name) {
    ParameterId id = FindParameter(name);
    if (id < 0 || parameters_[size_t(id)].type != AnimatorParameterType::Bool)
        throw std::invalid_argument("Animator controller '" + name_ + "': the mirror parameter " +
                                    Quoted(name) + " must be a bool declared with AddBool");
    mirrorParameter_ = id;
}

// Both names are resolved before the map changes, so an unknown one leaves the pairs alone.
void AnimatorController::SetMirrorPair(std::string_view a, std::string_view b) {
    BoneId first = RequireBone(a);
    BoneId second = RequireBone(b);
    // Whoever the two were paired with before now mirrors onto itself.
    for (BoneId old : {mirrorOf_[size_t(first)], mirrorOf_[size_t(second)]})
        mirrorOf_[size_t(old)] = old;
    // With 0-1 and 2-3 paired, pairing 0 with 2 first sets 1 and 3 to themselves, and these two
    // lines then give {2, 1, 0, 3}.
    mirrorOf_[size_t(first)] = second;
    mirrorOf_[size_t(second)] = first;
}

// The axis is an index into x, y, z; a refused value keeps the earlier one.
void AnimatorController::SetMirrorAxis(int axis) {
    if (axis < 0 || axis > 2)
        throw std::invalid_argument("Animator controller '" + name_ +
                                    "': the mirror axis is 0 (x), 1 (y) or 2 (z), not " +
                                    std::to_string(axis));
    mirrorAxis_ = axis;
}

}  // namespace engine
