/*
 * Hashes the state name once during static initialisation, so each Show passes a ready integer;
 * without an assigned animator Show does nothing.
 */
#include "UI/HUD/NoInternetNotification.h"

#include "engine/animation/Animator.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(NoInternetNotification)

const int NoInternetNotification::SHOW = Engine::Animator::StringToHash("Show");

void NoInternetNotification::Serialize(Engine::Archive& archive)
{
    archive.Field("animator", _animator);
}

void NoInternetNotification::Show()
{
    if (Engine::Animator* animator = _animator.Get())
        animator->Play(SHOW, 0, 0.0f);
}
