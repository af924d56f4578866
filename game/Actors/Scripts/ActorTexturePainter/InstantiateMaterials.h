#pragma once
// Gives a renderer its own copies of its materials when it wakes, so what one actor sets on them (paint,
// colours) shows on that actor only. The renderer on the same object when none is set. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Renderer;
}

class InstantiateMaterials final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;

private:
    Engine::Ref<Engine::Renderer> _renderer;
};
