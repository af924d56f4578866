/*
 * Start ties three events of the fly state to handlers, and each handler passes its own trigger
 * hash to Fire. Money has no subscription here. The handlers capture the panel itself, so
 * OnDestroy cuts the connections before it goes.
 */
#include "UI/HUD/PlayerStatePanel.h"

#include "Player/LocomotionSystem/States/FlyState.h"

#include "engine/animation/Animator.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PlayerStatePanel)

void PlayerStatePanel::Serialize(Engine::Archive& archive)
{
    archive.Field("animator", animator);
    archive.Field("flyState", flyState);
}

void PlayerStatePanel::Start()
{
    FlyState* state = flyState.Get();
    // Without a fly state no event reaches the panel, but direct calls of the handlers still work.
    if (state == nullptr)
        return;
    _boostStarted = state->OnBoostStart.Subscribe([this] { BoostStarted(); });
    _flyStarted = state->OnFlyStarted.Subscribe([this] { Flight(); });
    _flyStopped = state->OnFlyStoped.Subscribe([this] { Grounded(); });
}

void PlayerStatePanel::OnDestroy()
{
    _boostStarted.Reset();
    _flyStarted.Reset();
    _flyStopped.Reset();
}

void PlayerStatePanel::BoostStarted()
{
    Fire(BOOST);
}

void PlayerStatePanel::Flight()
{
    Fire(FLY);
}

void PlayerStatePanel::Grounded()
{
    Fire(GROUNDED);
}

void PlayerStatePanel::Money()
{
    Fire(MONEY);
}

void PlayerStatePanel::Fire(int trigger)
{
    // Looked up at each call, so a missing animator drops the trigger.
    if (Engine::Animator* target = animator.Get())
        target->SetTrigger(trigger);
}
