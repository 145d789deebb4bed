#pragma once

namespace Bowsiege {

// What gives the battle its slow motion; the level does. Explosions find it by a
// search of the loaded scenes and skip the request when there is none.
class ISlowMotion {
public:
    virtual ~ISlowMotion() = default;
    // `time` in seconds of real time.
    virtual void SlowMotion(float time) = 0;
};

}  // namespace Bowsiege
