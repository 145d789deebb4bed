/*
 * Start fills a pool of hidden dots; once Draw has supplied a path, Update places the needed dots
 * along it each frame and hides the rest. Position comes from the path, while colour and size come
 * from the two curves.
 */
#include "gameplay/battle/Trajectory.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Bowsiege {

using engine::Vector3;

namespace {

// The first dot sits this far into the flight, clear of the bows.
constexpr float PATH_LEAD = 0.2f;

void SetShown(engine::SpriteRenderer& dot, bool shown) {
    if (dot.Enabled() != shown)
        dot.SetEnabled(shown);
}

}  // namespace

int Trajectory::DotSlots() const {
    if (!(step > 0) || !(drawTime > 0))
        return 0;
    // Capped because converting a float too large for int is undefined.
    float slots = drawTime / step;
    return slots >= float(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                           : int(slots);
}

void Trajectory::Start() {
    if (!spritePrefab)
        return;
    for (int i = 0; i < prefabCount; ++i) {
        auto& dot = GetWorld().Instantiate(*spritePrefab, &GetTransform());
        dot.SetEnabled(false);
        sprites.emplace_back(&dot);
    }
}

void Trajectory::Update() {
    if (!path_)
        return;
    int n = DotSlots();
    // Wrapping at step makes the march seamless: with step 0.2 and speed 0.5, each dot reaches its
    // neighbour's old place after 0.4 seconds, then the row starts over.
    float offset = n > 0 ? std::fmod(float(engine::Time::GameTime()) * animationSpeed, step) : 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
        engine::SpriteRenderer* dot = sprites[i].Get();
        if (!dot)
            continue;
        bool shown = i < size_t(n);
        SetShown(*dot, shown);
        if (shown)
            Place(*dot, offset + (float(i) / float(n)) * drawTime);
    }
}

void Trajectory::Place(engine::SpriteRenderer& dot, float pathTime) const {
    engine::Transform& t = dot.GetTransform();
    t.SetPosition(path_->Evaluate(pathTime + PATH_LEAD) - Vector3(0, 0, 1) * stepForward);
    // PATH_LEAD moves the position only, so the first dot still reads the curves from their start.
    float u = pathTime / drawTime;
    engine::Color opaque(engine::Vector3(color), spritesAlpha);
    engine::Color clear(engine::Vector3(color), 0);
    dot.SetColor(engine::colors::Lerp(opaque, clear, transparencyCurve.Evaluate(u)));
    t.SetLocalScale(Vector3(1) * spriteScale * sizeCurve.Evaluate(u));
}

}  // namespace Bowsiege
