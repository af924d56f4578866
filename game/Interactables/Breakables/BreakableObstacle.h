#pragma once
// Keeps the path grid's cells under a prop unwalkable while the prop stands: the footprint (the renderer's world
// bounds with the scene's offsets) is cut when the prop starts, and the same cells are given back when its
// breakable breaks. Without a breakable the cut stays (debris that lands in the street). Placed in scenes with
// the prop; main thread only.

#include "Actors/Pathfinding/GridGraphCutter.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Renderer;
}
class Breakable;

class BreakableObstacle final : public Engine::Behaviour
{
public:
    void Construct(GridGraphCutter* gridGraphCutter);
    void Serialize(Engine::Archive& archive) override;
    void Start() override;
    void OnDestroy() override;

    Engine::Bounds GetWorldBounds() const;

private:
    static constexpr float FootprintHalfHeight = 50.0f;

    Engine::Ref<Breakable> breakable;
    Engine::Ref<Engine::Renderer> renderer;
    Engine::Vector3 positionOffset{0.0f};
    Engine::Vector3 sizeOffset{0.0f};
    GridGraphCutter* _gridGraphCutter = nullptr;
    Engine::ScopedConnection _breakConnection;
    // What was cut, so the restore gives back exactly those cells even when the prop was moved since.
    Engine::Bounds _cutBounds;
    bool _cut = false;
};
