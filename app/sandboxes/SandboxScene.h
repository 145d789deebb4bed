#pragma once

namespace engine {
class Scene;
}

namespace bowsiege {

// `bowsiege --scene sandbox`: a lit scene with a few primitives, a flickering
// light and the scene lighting; a ball rolled by a floating joystick over a
// drag panel and followed by the third-person camera; and the debug menu.
void BuildSandboxScene(engine::Scene& scene);

}  // namespace bowsiege
