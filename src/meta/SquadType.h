#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class Sprite;
}

namespace Bowsiege {

// A kind of squad: its name and the picture its cards show.
class SquadType : public engine::Object {
public:
    std::string squadName;
    const engine::Sprite* icon = nullptr;

    const std::string& SquadName() const { return squadName; }
    const engine::Sprite* Icon() const { return icon; }
};

}  // namespace Bowsiege
