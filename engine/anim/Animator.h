#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorParameters.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class AnimatorSystem;

// Plays an AnimatorController on the bones below its object.
//
// When: the world's AnimatorSystem evaluates every enabled animator once a frame
// after Update and routines, before LateUpdate. So parameters set in Update or
// in a routine show in the same frame, and a bone written in LateUpdate (or in
// an OnPosed handler) overrides the animation up to the render.
//
// Bones: each bone name of the controller is bound to the first object of that
// name below the animator's object, and its local pose then is its rest pose;
// clips turn and move bones from there. Clips speak in the character's frame
// (the animator's object): an offset turns a bone about axes that are the
// character's at rest and move with its parent, whatever the bone's own frame. Binding happens on
// the first evaluation (or on Rebind). A copy made by Instantiate poses its own bones: the bound
// references are moved to the copy's tree, and an unbound copy binds its own.
// A destroyed bone is skipped.
//
// Unknown parameter names, or names of the wrong kind, are reported once per
// animator and name as a warning and otherwise ignored.
class Animator final : public Cloneable<Animator, Component> {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy has the original's controller, parameter values and bindings, and
    // starts its layers in their default states.
    Animator(const Animator& other);
    ~Animator() override;

    // Starts every layer in its default state with the controller's default values.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    // A trigger stays set until a transition that tests it fires, or until reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    // 0 and false for unknown names.
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    const AnimatorParameters& Parameters() const { return parameters_; }

    // Empty without a controller or a state.
    std::string_view CurrentStateName(size_t layer = 0) const;
    // Passes through the current state: 1.5 is half way through its second pass.
    float NormalizedTime(size_t layer = 0) const;
    bool IsInTransition(size_t layer = 0) const;
    float LayerWeight(size_t layer) const;
    // 0..1; the base layer always weighs 1.
    void SetLayerWeight(size_t layer, float weight);

    // Playback rate of every layer.
    float speed = 1;

    // Binds the controller's bones again, taking their current local poses as rest.
    void Rebind();
    // Moves the state machines on by dt seconds and writes the pose; what the
    // AnimatorSystem calls each frame.
    void Evaluate(float dt);
    // The pose last written, as offsets from rest.
    const Pose& CurrentPose() const { return pose_; }

    // Raised after each evaluation has written the pose.
    Event<> OnPosed;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Rest {
        Vector3 position{0};
        Quaternion rotation = math::Identity();
        // The parent's rest rotation in the character's frame: takes the
        // clips' character-frame offsets into the bone's local frame.
        Quaternion parentInCharacter = math::Identity();
        Quaternion characterInParent = math::Identity();  // its inverse
    };
    // What the last evaluation put on a bone, and from which offset.
    struct Written {
        BoneOffset offset;
        Vector3 position{0};
        Quaternion rotation = math::Identity();
        bool valid = false;
    };
    struct LayerState {
        int state = 0;
        float time = 0;  // seconds played in the state, speed included
        float weight = 1;
        float fadeDuration = 0;
        float fadeElapsed = 0;
        bool fading = false;
        bool sampled = false;
        Pose fadeFrom;  // what the layer showed when its transition began
        Pose pose;      // what the layer showed last
    };

    void ResetLayers();
    void StepLayer(size_t index, float dt);
    const AnimatorTransition* ChooseTransition(size_t index) const;
    bool Holds(const AnimatorTransition& transition, const LayerState& layer,
               const AnimatorState& state) const;
    void Begin(LayerState& layer, const AnimatorTransition& transition);
    void Sample(const AnimatorState& state, float time, Pose& out) const;
    void WritePose();
    // The id of a parameter of this kind, or -1 after reporting the name once.
    ParameterId Resolve(std::string_view name, AnimatorParameterType type) const;
    void ReportOnce(const std::string& text) const;
    std::string Describe() const;

    std::shared_ptr<const AnimatorController> controller_;
    AnimatorParameters parameters_;
    std::vector<LayerState> layers_;
    std::vector<Ref<Transform>> bones_;
    std::vector<Rest> rests_;
    std::vector<Written> written_;  // by bone, as bones_; not copied
    bool bound_ = false;
    Pose pose_;
    Pose mirrored_;
    Pose scratch_;
    AnimatorSystem* system_ = nullptr;
    mutable std::set<std::string> reported_;
};

}  // namespace engine
