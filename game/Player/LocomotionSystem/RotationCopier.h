#pragma once
// Keeps its transform on another transform's position with a rotation that stays level while the source
// looks level and becomes the source's own as it looks straight down. Companion of the wing rig; main
// thread, frame pass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Engine
{
class Transform;
}

class RotationCopier final : public Engine::Behaviour
{
public:
    void Update() override;
    void Serialize(Engine::Archive& archive) override;

    // The blend factor toward the source's own rotation for a source forward axis `f`.
    float BlendFactor(const Engine::Vector3& f) const;

    Engine::Ref<Engine::Transform> target;

private:
    Engine::Vector3 _referenceDirectionOffset{0.0f, -1.0f, 0.0f};
};
