#pragma once
// Pops its root transforms into view each time it is enabled: each scales from zero up to its own local x
// scale (uniformly) with an overshooting ease. A scene component; main thread, on enable.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Transform;
}

class AnimateOnEnable final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;

private:
    std::vector<Engine::Ref<Engine::Transform>> _roots;
    // Seconds of the scale-up.
    float _duration = 0.25f;
};
