/*
 * Adds a visible arming and a contact trigger to the thrown explosive. Activate changes the body's
 * material and plays the pin tween, and Deactivate undoes both from the defaults Initialize
 * recorded, so Initialize has to run before the first arming. A collision that passes the checks
 * calls Explode, whose closing call to the virtual Deactivate restores pin and material for the
 * next throw.
 */
#include "Weapons/Explosives/Grenade.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/assets/Material.h"
#include "engine/render/assets/RenderAssets.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(Grenade)

void Grenade::Serialize(Engine::Archive& archive)
{
    Explosive::Serialize(archive);
    archive.Field("_explosionActivationMask", _explosionActivationMask);
    archive.Field("_pin", _pin);
    archive.Field("_renderer", _renderer);
    archive.Field("_highlightMaterial", _highlightMaterial);
}

void Grenade::Initialize()
{
    if (Engine::Renderer* renderer = _renderer.Get())
        _defaultMaterial = renderer->SharedMaterial();
    // Without a path _highlight stays empty and Activate leaves the body's material alone.
    if (!_highlightMaterial.Empty())
        _highlight = Engine::RenderWorld::Of(GetRuntime()).Assets().LoadMaterial(_highlightMaterial.Path);
    if (_pin)
        _defaultPinPosition = _pin->GetLocalPosition();
    Explosive::Initialize();
}

void Grenade::Activate()
{
    Explosive::Activate();
    if (Engine::Renderer* renderer = _renderer.Get(); renderer != nullptr && _highlight)
        renderer->SetSharedMaterial(_highlight);
    if (!_pin)
        return;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Ref<Engine::Transform> pin = _pin;
    // The target is a world position fixed at arming, 0.1 along the pin's right axis: a pin at (1,
    // 1, 0) facing right along x goes to (1.1, 1, 0), even while the grenade moves on.
    Engine::Vector3 pulledTo = pin->GetPosition() + pin->Right() * 0.1f;
    Engine::Quaternion startRotation = pin->GetLocalRotation();
    _pinSequence = tweens.CreateSequence();
    _pinSequence.Join(tweens.To([pin] { return pin ? pin->GetPosition() : Engine::Vector3(0.0f); },
                                [pin](Engine::Vector3 p)
                                {
                                    if (pin)
                                        pin->SetPosition(p);
                                },
                                pulledTo, PinTweenTime));
    // Driven by an angle because a full turn ends in the orientation it began with; a tween
    // between those two equal rotations would show no turn.
    _pinSequence.Join(tweens.Value(0.0f, -360.0f, PinTweenTime,
                                   [pin, startRotation](float angle)
                                   {
                                       if (pin)
                                           pin->SetLocalRotation(startRotation * Engine::Euler(angle, 0.0f, 0.0f));
                                   }));
    _pinSequence.Join(tweens.To([pin] { return pin ? pin->GetLocalScale() : Engine::Vector3(0.0f); },
                                [pin](Engine::Vector3 s)
                                {
                                    if (pin)
                                        pin->SetLocalScale(s);
                                },
                                Engine::Vector3(0.0f), PinTweenTime));
}

void Grenade::Deactivate()
{
    Explosive::Deactivate();
    // Stopped before the pin is put back, or a tween still running would move and shrink it again.
    _pinSequence.Kill();
    if (Engine::Renderer* renderer = _renderer.Get(); renderer != nullptr && _defaultMaterial)
        renderer->SetSharedMaterial(_defaultMaterial);
    if (_pin)
    {
        _pin->SetLocalPosition(_defaultPinPosition);
        // The scale is not recorded by Initialize, so the pin is expected to have a local scale of
        // one.
        _pin->SetLocalScale(Engine::Vector3(1.0f));
    }
}

void Grenade::OnCollisionEnter(const Engine::Collision& collision)
{
    if (!_isActivated || IsHeld() || collision.collider == nullptr)
        return;
    // The mask has one bit per layer: layer 3 tests bit value 8. The default of -1 has all bits
    // set, so contact with any layer counts.
    if ((_explosionActivationMask & (1 << collision.collider->GetGameObject().GetLayer())) == 0)
        return;
    Explode(Engine::Vector3(0.0f));
}
