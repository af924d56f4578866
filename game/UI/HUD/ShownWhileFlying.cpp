/*
 * Hides the target at Start, then lets each fly-state event set its active state until OnDestroy
 * drops the subscription.
 */
#include "UI/HUD/ShownWhileFlying.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(ShownWhileFlying)

void ShownWhileFlying::Serialize(Engine::Archive& archive)
{
    archive.Field("target", _target);
}

void ShownWhileFlying::Start()
{
    if (Engine::GameObject* target = _target.Get())
        target->SetActive(false);
    // Without the event system the target simply stays hidden.
    if (_gameplayEventSystem != nullptr)
        _flyStateChanged = _gameplayEventSystem->OnPlayerFlyStateChange.Subscribe(
            [this](bool flying)
            {
                // Looked up anew at each event, as the target may have gone since Start.
                if (Engine::GameObject* target = _target.Get())
                    target->SetActive(flying);
            });
}

void ShownWhileFlying::OnDestroy()
{
    _flyStateChanged.Reset();
}
