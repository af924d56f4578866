/*
 * Plays knife animations in answer to pickup and input events. OnEnable listens for grabs and
 * releases, and a grab in turn starts listening for the hit button, so Spin is reached only
 * through a grab. Construct must supply the input before the grab; without it the knife opens but
 * does not spin.
 */
#include "Weapons/Attack/KnifeAnimator.h"

#include "GrabSystem/Pickup.h"
#include "Player/Input/IPlayerInputFacade.h"

#include "engine/animation/Animator.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(KnifeAnimator)

namespace
{
constexpr float OpeningFade = 0.1f; // seconds
} // namespace

// The state names are hashed once here and must match the states in the animator.
KnifeAnimator::KnifeAnimator()
    : _openingHash(Engine::Animator::StringToHash("Opening")), _closingHash(Engine::Animator::StringToHash("Closing")),
      _spinHash(Engine::Animator::StringToHash("Knife Spin"))
{
}

void KnifeAnimator::Construct(IPlayerInputFacade* inputFacade)
{
    _inputFacade = inputFacade;
}

void KnifeAnimator::Serialize(Engine::Archive& archive)
{
    archive.Field("_knifeAnimator", _knifeAnimator);
    archive.Field("_pickup", _pickup);
}

void KnifeAnimator::OnEnable()
{
    if (::Pickup* pickup = _pickup.Get())
    {
        _grabConnection = pickup->OnGrab.Subscribe([this](GripBase* grip, bool left) { OnGrab(grip, left); });
        _ungrabConnection = pickup->OnUngrab.Subscribe([this](GripBase* grip, bool left) { OnUngrab(grip, left); });
    }
}

void KnifeAnimator::OnDisable()
{
    _grabConnection.Reset();
    _ungrabConnection.Reset();
    // Disabling while held ends the spinning too; after enabling, it takes a new grab to bring it
    // back.
    _hitConnection.Reset();
}

void KnifeAnimator::OnGrab(GripBase* /*grip*/, bool /*left*/)
{
    // One subscription however many paws take it.
    if (_inputFacade != nullptr)
        _hitConnection = _inputFacade->HitPressed().Subscribe([this] { Spin(); });
    if (Engine::Animator* animator = _knifeAnimator.Get())
        animator->CrossFadeInFixedTime(_openingHash, OpeningFade);
}

void KnifeAnimator::OnUngrab(GripBase* /*grip*/, bool /*left*/)
{
    _hitConnection.Reset();
    // A fade of zero seconds snaps to the closing state, unlike the blended opening.
    if (Engine::Animator* animator = _knifeAnimator.Get())
        animator->CrossFadeInFixedTime(_closingHash, 0.0f);
}

void KnifeAnimator::Spin()
{
    if (Engine::Animator* animator = _knifeAnimator.Get())
        animator->Play(_spinHash);
}
