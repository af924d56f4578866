/*
 * Follows the target's position each frame and blends between its heading alone and its full
 * rotation, with BlendFactor choosing the mix from where the target faces.
 */
#include "Player/LocomotionSystem/RotationCopier.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(RotationCopier)

void RotationCopier::Serialize(Engine::Archive& archive)
{
    archive.Field("target", target);
    archive.Field("_referenceDirectionOffset", _referenceDirectionOffset);
}

float RotationCopier::BlendFactor(const Engine::Vector3& f) const
{
    const Engine::Vector3 flat(f.x, 0.0f, f.z);
    // Equals f dot offset minus the squared length of flat. With offset (0, 2, 0) and f (0, 0.6,
    // 0.8) that is 1.2 - 0.64 = 0.56.
    return Engine::Dot(f, _referenceDirectionOffset - flat);
}

void RotationCopier::Update()
{
    const Engine::Transform* source = target.Get();
    if (source == nullptr)
        return;
    const Engine::Vector3 f = source->Forward();
    const Engine::Vector3 flat(f.x, 0.0f, f.z);
    // At 0 the result stays upright; at 1 it takes the target's pitch and roll too.
    const float t = Engine::Mathf::Clamp01(BlendFactor(f));
    GetTransform().SetPositionAndRotation(
        source->GetPosition(),
        Engine::Slerp(Engine::LookRotation(flat, Engine::Vectors::Up), source->GetRotation(), t));
}
