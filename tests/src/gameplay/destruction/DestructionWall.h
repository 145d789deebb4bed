#pragma once

// The wall the destruction tests build and the destruction benchmarks time: unit
// cubes side by side in the x-y plane under one DestructionBody.

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "gameplay/destruction/DestructionBody.h"
#include "gameplay/destruction/DestructionBodyKinematic.h"

namespace destruction_scene {

struct WallShape {
    int columns = 1;
    int rows = 1;
    // Space between neighbouring cubes.
    float gap = 0;
    // The layer of the wall's root and of every piece.
    int layer = 0;
    // The bottom row holds the wall to the ground.
    bool anchored = false;
};

struct Wall {
    engine::SceneObject* root = nullptr;
    Bowsiege::DestructionBody* body = nullptr;
    // Row by row from the bottom left, as the pieces are listed when the body starts.
    std::vector<engine::SceneObject*> cubes;

    engine::SceneObject& At(int column, int row, int columns) const {
        return *cubes[size_t(row * columns + column)];
    }
};

inline engine::Vector3 CubePosition(const WallShape& shape, int column, int row) {
    return {float(column) * (1 + shape.gap), float(row) * (1 + shape.gap) + 0.5f, 0};
}

// The body starts with the world's next frame.
inline Wall BuildWall(engine::World& world, Bowsiege::DestructionMaterial& material,
                      const WallShape& shape, const std::string& name = "Wall") {
    Wall wall;
    wall.root = &world.CreateObject(name);
    wall.root->SetLayer(shape.layer);
    for (int row = 0; row < shape.rows; ++row)
        for (int column = 0; column < shape.columns; ++column) {
            engine::SceneObject& cube =
                world.CreateObject("Cube " + std::to_string(column) + "," + std::to_string(row),
                                   &wall.root->GetTransform());
            cube.SetLayer(shape.layer);
            cube.GetTransform().SetLocalPosition(CubePosition(shape, column, row));
            cube.AddComponent<engine::BoxCollider>();
            if (shape.anchored && row == 0)
                cube.AddComponent<Bowsiege::DestructionBodyKinematic>();
            wall.cubes.push_back(&cube);
        }
    wall.body = &wall.root->AddComponent<Bowsiege::DestructionBody>();
    wall.body->material = &material;
    return wall;
}

}  // namespace destruction_scene
