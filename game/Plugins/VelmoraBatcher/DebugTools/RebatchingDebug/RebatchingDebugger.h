#pragma once
// Developer aid: turns its material red in every frame in which the batcher merged anything, white
// otherwise. A component; main thread only.

#include "engine/core/Behaviour.h"

#include <memory>

namespace Engine
{
class Material;
}

class RebatchingDebugger : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void LateUpdate() override;
    void SetTargetMaterial(std::shared_ptr<Engine::Material> material) { targetMaterial = std::move(material); }

private:
    std::shared_ptr<Engine::Material> targetMaterial;
};
