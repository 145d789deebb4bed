/*
 * Plays a controller's state machines and writes the resulting pose onto the bones below the
 * animator's object. Evaluate drives it: it binds the bones if needed, steps each layer, adds the
 * upper layers to the first by weight, mirrors the sum if asked and writes it out. Poses hold
 * offsets from rest, so the rest poses must be read before the bones are moved. The controller is
 * shared and read-only, while parameters, layer progress and bone bindings belong to the animator.
 * The bone arrays follow the order of the controller's bone list, and the layer states follow its
 * layers.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// A copy keeps the parameter values but starts every layer again in its default state. The rest
// poses come along with the bound flag, so a copy of a bound animator does not mistake a bone in
// mid-pose for one at rest.
Animator::Animator(const Animator& other)
    : Cloneable(other),
      speed(other.speed),
      controller_(other.controller_),
      parameters_(other.parameters_),
      bones_(other.bones_),
      rests_(other.rests_),
      bound_(other.bound_) {
    ResetLayers();
}

// OnDisable clears the pointer, so removal happens here only if the animator is still registered.
Animator::~Animator() {
    if (system_)
        system_->Remove(*this);
}

void Animator::OnEnable() {
    system_ = &GetWorld().System<AnimatorSystem>();
    system_->Add(*this);
}

void Animator::OnDisable() {
    if (system_)
        system_->Remove(*this);
    system_ = nullptr;
}

// Also accepts null, which leaves no parameters and no layers. Setting the same controller again
// is a full restart: parameters return to their declared values and the bones are looked up anew
// at the next Evaluate.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // The bones go back to rest, so that the next binding reads true rest poses.
    for (size_t i = 0; i < bones_.size(); ++i)
        if (Transform* bone = bones_[i].Get()) {
            bone->SetLocalRotation(rests_[i].rotation);
            bone->SetLocalPosition(rests_[i].position);
        }
    controller_ = std::move(controller);
    parameters_ =
        controller_ ? AnimatorParameters(controller_->Parameters()) : AnimatorParameters();
    bones_.clear();
    rests_.clear();
    written_.clear();
    bound_ = false;
    ResetLayers();
}

void Animator::ResetLayers() {
    layers_.clear();
    pose_.Reset(controller_ ? controller_->Bones().size() : 0);
    if (!controller_)
        return;
    for (size_t i = 0; i < controller_->LayerCount(); ++i) {
        const AnimatorLayer& layer = controller_->Layer(i);
        LayerState state;
        state.state = layer.DefaultState();
        // The first layer is the base the others are added to, so its weight is 1 whatever its
        // definition says.
        state.weight = i == 0 ? 1.0f : layer.DefaultWeight();
        layers_.push_back(std::move(state));
    }
}

// ---- parameters ----------------------------------------------------------------

void Animator::SetTrigger(std::string_view name) {
    if (ParameterId id = Resolve(name, AnimatorParameterType::Trigger); id >= 0)
        parameters_.Set(id, true);
}

void Animator::ResetTrigger(std::string_view name) {
    if (ParameterId id = Resolve(name, AnimatorParameterType::Trigger); id >= 0)
        parameters_.Set(id, false);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (ParameterId id = Resolve(name, AnimatorParameterType::Float); id >= 0)
        parameters_.Set(id, value);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterId id = Resolve(name, AnimatorParameterType::Bool); id >= 0)
        parameters_.Set(id, value);
}

float Animator::GetFloat(std::string_view name) const {
    ParameterId id = Resolve(name, AnimatorParameterType::Float);
    return id >= 0 ? parameters_.Float(id) : 0.0f;
}

bool Animator::GetBool(std::string_view name) const {
    ParameterId id = Resolve(name, AnimatorParameterType::Bool);
    return id >= 0 && parameters_.Bool(id);
}

// Turns a name into an id, or -1 after a warning if there is no controller, no such parameter or a
// different declared type. Setters then do nothing, and getters return 0 or false.
ParameterId Animator::Resolve(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) {
        ReportOnce(Describe() + " has no controller");
        return -1;
    }
    ParameterId id = controller_->FindParameter(name);
    if (id < 0) {
        ReportOnce(Describe() + ": no parameter named " + Quoted(name));
        return -1;
    }
    AnimatorParameterType declared = controller_->Parameters()[size_t(id)].type;
    if (declared != type) {
        ReportOnce(Describe() + ": " + Quoted(name) + " is a " + ParameterTypeName(declared) +
                   " parameter, not a " + ParameterTypeName(type));
        return -1;
    }
    return id;
}

void Animator::ReportOnce(const std::string& text) const {
    // The insert succeeds only for a new text, so a mistake repeated every frame is logged once
    // per animator.
    if (reported_.insert(text).second)
        Log::Warning(text);
}

std::string Animator::Describe() const {
    return "Animator on '" + Owner().Name() + "'";
}

// ---- state queries -------------------------------------------------------------

std::string_view Animator::CurrentStateName(size_t layer) const {
    if (layer >= layers_.size())
        return {};
    const auto& states = controller_->Layer(layer).States();
    return states.empty() ? std::string_view() : states[size_t(layers_[layer].state)].name;
}

// Not wrapped for loops: 5 seconds into a state of length 2 gives 2.5.
float Animator::NormalizedTime(size_t layer) const {
    if (layer >= layers_.size())
        return 0;
    const auto& states = controller_->Layer(layer).States();
    if (states.empty())
        return 0;
    return layers_[layer].time / states[size_t(layers_[layer].state)].Length();
}

bool Animator::IsInTransition(size_t layer) const {
    return layer < layers_.size() && layers_[layer].fading;
}

float Animator::LayerWeight(size_t layer) const {
    return layer < layers_.size() ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(size_t layer, float weight) {
    if (layer == 0)
        return;
    if (layer >= layers_.size()) {
        ReportOnce(Describe() + ": no layer " + std::to_string(layer));
        return;
    }
    layers_[layer].weight = math::Clamp01(weight);
}

// ---- evaluation ----------------------------------------------------------------

void Animator::Rebind() {
    bones_.clear();
    rests_.clear();
    written_.clear();
    bound_ = true;
    if (!controller_)
        return;
    // Takes out the character's own facing, so a clip's offsets mean the same whichever way it is
    // turned.
    const Quaternion toCharacter = glm::inverse(GetTransform().Rotation());
    for (const std::string& name : controller_->Bones()) {
        Transform* bone = GetTransform().FindInDescendants(name);
        if (!bone)
            ReportOnce(Describe() + ": no bone named " + Quoted(name) + " below it");
        bones_.emplace_back(bone);
        // A missing bone still gets an entry in both arrays; otherwise later bones would no longer
        // match their ids.
        if (!bone) {
            rests_.emplace_back();
            continue;
        }
        // Every bone is below the animator's object, so it has a parent.
        const Quaternion parentInCharacter = glm::normalize(toCharacter * bone->Parent()->Rotation());
        rests_.push_back({bone->LocalPosition(), bone->LocalRotation(), parentInCharacter,
                          glm::inverse(parentInCharacter)});
    }
}

void Animator::Evaluate(float dt) {
    if (!controller_)
        return;
    // Binding waits until the first evaluation, so bones may be created after the controller is
    // set.
    if (!bound_)
        Rebind();
    dt *= speed;
    for (size_t i = 0; i < layers_.size(); ++i) StepLayer(i, dt);
    // Copied, not swapped, because the layer's own pose is where its next fade starts from.
    pose_ = layers_.front().pose;
    for (size_t i = 1; i < layers_.size(); ++i) AddPose(pose_, layers_[i].pose, layers_[i].weight);
    ParameterId mirror = controller_->MirrorParameter();
    if (mirror >= 0 && parameters_.Bool(mirror)) {
        // Mirroring comes after the layers are summed, so it turns the whole result over. It
        // writes to a second buffer, which is then swapped in.
        MirrorPose(pose_, controller_->MirrorMap(), controller_->MirrorAxis(), mirrored_);
        std::swap(pose_, mirrored_);
    }
    WritePose();
    // Raised after the bones are written, so listeners find them in this frame's pose.
    OnPosed.Raise();
}

// Time advances first, then at most one transition is taken. A state entered in this step is
// therefore sampled at time 0.
void Animator::StepLayer(size_t index, float dt) {
    const AnimatorLayer& definition = controller_->Layer(index);
    LayerState& layer = layers_[index];
    if (definition.States().empty()) {
        layer.pose.Reset(controller_->Bones().size());
        return;
    }
    // The state's speed scales only its clip time; fades run at the animator's speed alone.
    layer.time += dt * definition.States()[size_t(layer.state)].speed;
    if (layer.fading)
        layer.fadeElapsed += dt;
    if (const AnimatorTransition* transition = ChooseTransition(index))
        Begin(layer, *transition);

    Sample(definition.States()[size_t(layer.state)], layer.time, scratch_);
    if (layer.fading && layer.fadeElapsed < layer.fadeDuration) {
        // The old side of the fade is a frozen pose, not a clip that plays on. At 0.05 of a 0.2
        // second fade the new state counts for a quarter.
        BlendPoses(layer.fadeFrom, scratch_, layer.fadeElapsed / layer.fadeDuration, layer.pose);
    } else {
        layer.fading = false;
        std::swap(layer.pose, scratch_);
    }
    layer.sampled = true;
}

// Any-state transitions are tried before the state's own, and within each list the first that
// holds wins. A running fade does not block the choice.
const AnimatorTransition* Animator::ChooseTransition(size_t index) const {
    const AnimatorLayer& definition = controller_->Layer(index);
    const LayerState& layer = layers_[index];
    const AnimatorState& state = definition.States()[size_t(layer.state)];
    for (const AnimatorTransition& t : definition.AnyStateTransitions())
        if ((t.destination != layer.state || t.canTransitionToSelf) && Holds(t, layer, state))
            return &t;
    for (const AnimatorTransition& t : state.transitions)
        if (Holds(t, layer, state))
            return &t;
    return nullptr;
}

// All conditions must hold together; with none and no exit time, the transition is taken at once.
// An exit time of 0.75 on a state of length 2 holds from 1.5 seconds onwards, loops included.
bool Animator::Holds(const AnimatorTransition& transition, const LayerState& layer,
                     const AnimatorState& state) const {
    if (transition.exitTime && layer.time / state.Length() < *transition.exitTime)
        return false;
    for (const AnimatorTransition::Condition& c : transition.conditions) {
        // Bools and triggers are read as numbers too, with anything but 0 counting as set.
        float value = parameters_.Float(c.parameter);
        bool holds = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::Trigger:
                holds = value != 0;
                break;
            case AnimatorCondition::Mode::Greater:
                holds = value > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                holds = value < c.threshold;
                break;
            case AnimatorCondition::Mode::Equals:
                holds = (value != 0) == c.value;
                break;
        }
        if (!holds)
            return false;
    }
    return true;
}

void Animator::Begin(LayerState& layer, const AnimatorTransition& transition) {
    // Triggers are used up only by the transition that is taken. Layers step in order, so a lower
    // layer can take a trigger before a higher one sees it.
    for (const AnimatorTransition::Condition& c : transition.conditions)
        if (c.mode == AnimatorCondition::Mode::Trigger)
            parameters_.Set(c.parameter, false);
    // If a fade is interrupted, this pose is the blend reached so far, so the bones do not jump. A
    // layer that was never sampled fades in from rest.
    if (layer.sampled)
        layer.fadeFrom = layer.pose;
    else
        layer.fadeFrom.Reset(controller_->Bones().size());
    layer.state = transition.destination;
    layer.time = 0;
    layer.fadeDuration = transition.duration;
    layer.fadeElapsed = 0;
    // A duration of 0 cuts straight to the new state, and the fade division is never reached.
    layer.fading = transition.duration > 0;
}

void Animator::Sample(const AnimatorState& state, float time, Pose& out) const {
    out.Reset(controller_->Bones().size());
    if (!state.clip.sample)
        return;
    float length = state.Length();
    // With a length of 2, time 5 becomes 1 in a looping clip and 2 in one that holds.
    float local = state.clip.loop ? math::Repeat(time, length) : std::clamp(time, 0.0f, length);
    state.clip.sample(ClipInput{local, local / length, parameters_}, out);
}

void Animator::WritePose() {
    written_.resize(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* bone = bones_[i].Get();
        if (!bone)
            continue;
        const BoneOffset& offset = pose_[BoneId(i)];
        // The check below also compares the bone itself, so a bone moved by other code since the
        // last write is set again.
        Written& last = written_[i];
        // The same offset onto the pose it gave last time gives that pose again: a bone the
        // clips leave where it was keeps its world matrix, and its children theirs.
        if (last.valid && offset.rotation == last.offset.rotation &&
            offset.position == last.offset.position && bone->LocalRotation() == last.rotation &&
            bone->LocalPosition() == last.position)
            continue;
        const Rest& rest = rests_[i];
        // Read from the right: into character axes, apply the offset there, and back into the
        // parent's axes. No offset leaves the rest rotation. Under a parent turned 180 degrees
        // about y, a position offset of (1, 0, 0) becomes (-1, 0, 0).
        const Quaternion turn = rest.characterInParent * offset.rotation * rest.parentInCharacter;
        bone->SetLocalPositionAndRotation(rest.position + rest.characterInParent * offset.position,
                                          glm::normalize(turn * rest.rotation));
        // Stores what the bone reports after the write, so the next exact comparison is against
        // the values it really holds.
        last = {offset, bone->LocalPosition(), bone->LocalRotation(), true};
    }
}

}  // namespace engine
