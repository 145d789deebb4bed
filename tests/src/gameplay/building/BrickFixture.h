#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "gameplay/building/BricksPattern.h"
#include "gameplay/building/Building.h"
#include "gameplay/building/BuildingWall.h"
#include "gameplay/building/CylinderSurface.h"
#include "gameplay/building/WallSurface.h"
#include "support/HeadlessWorld.h"

namespace building_test {

using engine::Vector3;

inline const Vector3 BRICK{0.5f, 0.3f, 0.1f};

// The outward direction of a triangle as the renderer's clockwise front faces define it.
inline Vector3 FaceDirection(const std::vector<Vector3>& v, const uint32_t* t) {
    return glm::normalize(glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]));
}

// The vertex indices that some triangle of the list uses.
inline std::set<uint32_t> Referenced(const std::vector<uint32_t>& triangles) {
    return {triangles.begin(), triangles.end()};
}

// Brick elements on scene objects: a wall or a cylinder, each with its own
// pattern, mesh, filter and a stone renderer.
class BrickFixture : public testing_support::HeadlessWorld {
protected:
    engine::MaterialPtr stone = std::make_shared<engine::Material>("Stone");

    void SetUp() override { engine::Random::InitState(11); }

    Bowsiege::BuildingWall& Wall(float width, float height, bool jitter = true,
                                 const std::string& name = "Wall") {
        engine::SceneObject& object = Make(name);
        auto& surface = object.AddComponent<Bowsiege::WallSurface>();
        surface.bounds = engine::Rect(3, 4, width, height);  // its position is not used
        return Element<Bowsiege::BuildingWall>(object, surface, jitter);
    }
    Bowsiege::BuildingElement& Cylinder(float radius, float height, bool jitter = true) {
        engine::SceneObject& object = Make("Tower");
        auto& surface = object.AddComponent<Bowsiege::CylinderSurface>();
        surface.radius = radius;
        surface.height = height;
        return Element<Bowsiege::BuildingElement>(object, surface, jitter);
    }
    static Bowsiege::BricksPattern& Pattern(const Bowsiege::BuildingElement& element) {
        return static_cast<Bowsiege::BricksPattern&>(*element.pattern);
    }

private:
    template <class E>
    E& Element(engine::SceneObject& object, Bowsiege::MeshSurface& surface, bool jitter) {
        auto& pattern = object.AddComponent<Bowsiege::BricksPattern>();
        if (!jitter) {
            pattern.brickRandomScale = 0;
            pattern.brickRandomRotation = 0;
        }
        return Bowsiege::AddBuildingElement<E>(object, surface, pattern, stone);
    }
};

}  // namespace building_test
