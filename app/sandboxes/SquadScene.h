#pragma once

namespace engine {
class Scene;
}

namespace bowsiege {

// `bowsiege --scene squad`: a row of squad points on a lawn, the squad screen
// over it, and ten level-1 archer cards to hold, drag out and drop on them.
void BuildSquadScene(engine::Scene& scene);

}  // namespace bowsiege
