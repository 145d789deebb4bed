/*
 * Passes a random index to the element when space goes down; CutOutBlock turns away an index it
 * can't cut, such as the last block's.
 */
#include "gameplay/building/BrickCutter.h"

#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace Bowsiege {

void BrickCutter::Awake() {
    if (!element)
        element = Owner().GetComponent<BuildingElement>();
}

void BrickCutter::Update() {
    if (!element || !engine::Input::GetKeyDown(engine::KeyCode::Space))
        return;
    element->CutOutBlock(engine::Random::Range(0, int(element->blocks.size())));
}

}  // namespace Bowsiege
