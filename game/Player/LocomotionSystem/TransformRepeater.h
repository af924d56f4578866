#pragma once
// Copies Target's pose (local or world) onto its own transform in each pass whose flag is set: the frame
// pass, the physics step, the late pass; optionally also the local scale. Scene component; main thread.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Transform;
}

namespace Velmora
{

class TransformRepeater final : public Engine::Behaviour
{
public:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Ref<Engine::Transform> Target;
    bool UseLocalSpace = false;
    bool UseUpdate = false;
    bool UseFixedUpdate = false;
    bool UseLateUpdate = false;
    bool InheritScale = false;

private:
    void Repeat();
};

} // namespace Velmora
