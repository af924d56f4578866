/*
 * Pulses the scale of a flare and lets the caller wait for the end of the pulse. PunchScale keeps
 * its tween in a member so that the next pulse or OnDestroy can stop it.
 */
#include "Police/Atmosphere/ScopeFlareController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(ScopeFlareController)

void ScopeFlareController::Serialize(Engine::Archive& archive)
{
    archive.Field("_scopeFlare", _scopeFlare);
    archive.Field("_punchScaleMultiplier", _punchScaleMultiplier);
    archive.Field("_punchScaleDuration", _punchScaleDuration);
}

void ScopeFlareController::OnDestroy()
{
    _punch.Kill();
}

Engine::Routine ScopeFlareController::PunchScale()
{
    Engine::Transform* flare = _scopeFlare.Get();
    if (flare == nullptr)
        co_return;
    // A pulse cut off midway leaves an odd scale, and starting from there would let quick shots
    // add up.
    flare->SetLocalScale(Engine::Vector3(1.0f));
    _punch.Kill();
    Engine::Ref<Engine::Transform> flareRef(flare);
    const float m = _punchScaleMultiplier;
    _punch = GetRuntime()
                 .Tweens()
                 .Punch([flareRef] { return flareRef ? flareRef->GetLocalScale() : Engine::Vector3(1.0f); },
                        [flareRef](Engine::Vector3 scale)
                        {
                            if (flareRef)
                                flareRef->SetLocalScale(scale);
                        },
                        Engine::Vector3(m), _punchScaleDuration, 2, 1.0f)
                 .SetTarget(this);
    // Waits on its own copy of the handle, because a further PunchScale puts a new tween into the
    // member. Testing for activity as well as completion lets the wait end when the tween is
    // killed early.
    Engine::Tween punch = _punch;
    Engine::WaitWhile pulsing([punch] { return punch.IsActive() && !punch.IsComplete(); });
    co_await pulsing;
}
