/*
 * Links a gun's OnShoot event to its clip player: Awake subscribes and starts the idle clip, and
 * each shot then runs AnimateGun.
 */
#include "Weapons/Guns/GunAnimator.h"

#include "Weapons/Guns/Gun.h"

#include "engine/animation/Animation.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(GunAnimator)

void GunAnimator::Serialize(Engine::Archive& archive)
{
    archive.Field("_gun", _gun);
    archive.Field("_animation", _animation);
    archive.Field("_useIdleAnimation", _useIdleAnimation);
    archive.Field("_idleAnimationName", _idleAnimationName);
}

void GunAnimator::Awake()
{
    if (Gun* gun = _gun.Get())
        _shotConnection = gun->OnShoot.Subscribe([this] { AnimateGun(); });
    if (_useIdleAnimation)
        if (Engine::Animation* animation = _animation.Get())
            animation->Play(_idleAnimationName);
}

void GunAnimator::OnDestroy()
{
    // Ends the subscription, whose lambda captures this, so a later shot cannot call a destroyed
    // component.
    _shotConnection = {};
}

void GunAnimator::AnimateGun()
{
    Engine::Animation* animation = _animation.Get();
    if (animation == nullptr)
        return;
    animation->Play();
    // The shot clip replaces the idle one, so idle has to be queued again after every shot.
    if (_useIdleAnimation)
        animation->PlayQueued(_idleAnimationName);
}
