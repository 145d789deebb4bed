/*
 * Translates the layer names of content into layer numbers and masks through one table, so a name
 * added there is understood by both readers.
 */
#include "content/LayerNames.h"

#include <vector>

#include "gameplay/Layers.h"

namespace Bowsiege {

namespace {

// Marks a name that isn't in the table, so that ReadLayerMask can leave it out of the mask.
constexpr int UNKNOWN_LAYER = -1;

const engine::EnumName<int> LAYER_NAMES[] = {
    {"Default", DEFAULT_LAYER},
    {"IgnoreRaycast", IGNORE_RAYCAST_LAYER},
    {"DamageableUnits", DAMAGEABLE_LAYER},
    {"Ground", GROUND_LAYER},
    {"Ragdoll", RAGDOLL_LAYER},
    {"Arrows", ARROW_LAYER},
    {"BrokenPieces", BROKEN_PIECES_LAYER},
    {"PoppedPlatform", POPPED_PLATFORM_LAYER},
};

}  // namespace

int ReadLayerMask(engine::ContentValue value, int fallback) {
    const bool present = value.Present();
    // Read even when absent, so that a required mask left out is reported.
    std::vector<int> layers =
        value.Array([](engine::ContentValue& name) { return name.Enum(LAYER_NAMES, UNKNOWN_LAYER); });
    if (!present)
        return fallback;
    // An empty array ends here with mask 0; the fallback is for an absent value only.
    int mask = 0;
    for (int layer : layers)
        if (layer != UNKNOWN_LAYER)
            mask |= LayerMask(layer);
    return mask;
}

int ReadLayer(engine::ContentValue value, int fallback) {
    return value.Enum(LAYER_NAMES, fallback);
}

}  // namespace Bowsiege
