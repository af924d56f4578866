#pragma once
// Authoring data for placing copies of a template along a spline (the twin flight's rings). The copies are laid
// out by tools and saved with the scene, so Spread() does nothing while the game runs. Scene component.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/serialization/Archive.h"

#include <vector>

namespace Platform
{
class SplineContainer;
}

class SpreadOnSpline final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Spread() {}

private:
    Engine::Ref<Platform::SplineContainer> _splineContainer;
    Engine::AssetPath _template;
    int _count = 0;
    float _offset = 0.0f;
    std::vector<Engine::Ref<Engine::GameObject>> _spawnedObjects;
};
