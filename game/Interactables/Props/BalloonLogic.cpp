/*
 * Starts an endless punch tween on the balloon's local position when enabled and kills it when
 * disabled.
 */
#include "Interactables/Props/BalloonLogic.h"

#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(BalloonLogic)

void BalloonLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_punch", _punch);
    archive.Field("_duration", _duration);
    archive.Field("_vibrato", _vibrato);
    archive.Field("_elasticity", _elasticity);
}

void BalloonLogic::OnEnable()
{
    // The callbacks hold this reference instead of the component, so a step that comes after the
    // transform has gone reads zero and writes nothing.
    Engine::Ref<Engine::Transform> balloon = &GetTransform();
    _tween = GetRuntime()
                 .Tweens()
                 .Punch([balloon] { return balloon ? balloon->GetLocalPosition() : Engine::Vector3(0.0f); },
                        [balloon](Engine::Vector3 position)
                        {
                            if (balloon)
                                balloon->SetLocalPosition(position);
                        },
                        _punch, _duration, _vibrato, _elasticity)
                 .SetLoops(-1, Engine::LoopType::Yoyo);
}

void BalloonLogic::OnDisable()
{
    // Endless loops never finish by themselves; without this the next OnEnable would add a second
    // tween on the same position.
    _tween.Kill();
}
