/*
 * Starts one tween sequence when the component wakes, which waits and then drives the transform's
 * local scale from its current value to the serialized target.
 */
#include "GeneralTools/DistanceCheckSystem/AreaResizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(AreaResizer)

namespace
{
constexpr float c_delaySeconds = 3.0f;
constexpr float c_durationSeconds = 3.0f;
} // namespace

void AreaResizer::Serialize(Engine::Archive& archive)
{
    archive.Field("_finishScale", _finishScale);
}

void AreaResizer::Awake()
{
    Engine::Transform* t = &GetTransform();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Tween grow = tweens
                             .To([t] { return t->GetLocalScale(); }, [t](Engine::Vector3 s) { t->SetLocalScale(s); },
                                 _finishScale, c_durationSeconds)
                             .SetTarget(t);
    // The tween's lambdas hold a raw Transform pointer, so the sequence is tied to the object's
    // life token; a step run after destruction would go through a dangling pointer.
    tweens.CreateSequence()
        .AppendInterval(c_delaySeconds)
        .Append(grow)
        .SetTarget(t)
        .SetLink(GetGameObject().LifeToken());
}
