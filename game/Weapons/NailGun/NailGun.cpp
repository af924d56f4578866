/*
 * Brings three kinds of input together in Shoot, which takes a nail from the pool and launches it
 * from the shooting point. The hinged button and the world button reach it directly, while paw
 * triggers go through the _isPressed latch. Grabbing the surface marker adds a holder with its own
 * trigger subscriptions, and letting go removes it. All subscriptions are made while enabled and
 * dropped on disable.
 */
#include "Weapons/NailGun/NailGun.h"

#include "Player/PlayerLocal/PawStatePoser.h"
#include "Player/PlayerLocal/SurfaceDetector.h"
#include "Player/PlayerLocal/SurfaceMarker.h"
#include "Sockets/Buttons/WorldButton.h"
#include "Sockets/PhysicController/ButtonAngular.h"
#include "Weapons/NailGun/Nail.h"
#include "Weapons/NailGun/NailObjectPool.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(NailGun)

void NailGun::Serialize(Engine::Archive& archive)
{
    archive.Field("_launchButton", _launchButton);
    archive.Field("_worldButton", _worldButton);
    archive.Field("_shootingPoint", _shootingPoint);
    archive.Field("_surfaceMarker", _surfaceMarker);
    archive.Field("_objectPool", _objectPool);
    archive.Field("_shootForce", _shootForce);
}

void NailGun::OnEnable()
{
    if (SurfaceMarker* marker = _surfaceMarker.Get())
    {
        _grabConnection = marker->OnSurfaceGrab.Subscribe([this](SurfaceDetector& detector, SurfaceMarker& grabbed)
                                                          { OnTouchHandle(detector, grabbed); });
        _releaseConnection = marker->OnSurfaceRelease.Subscribe(
            [this](SurfaceDetector& detector, SurfaceMarker& released) { OnUntouchHandle(detector, released); });
    }
    if (ButtonAngular* button = _launchButton.Get())
        _buttonConnection =
            button->OnStateChanged.Subscribe([this](PhysicController& controller, int state, float linear,
                                                    float angular) { Activate(controller, state, linear, angular); });
    if (WorldButton* button = _worldButton.Get())
        _worldButtonConnection = button->OnPressed.Subscribe([this] { Shoot(); });
}

void NailGun::Activate(PhysicController& /*physicController*/, int stateIndex, float /*linearForce*/,
                       float /*angularForce*/)
{
    // Other states are ignored, so the button coming back up fires nothing.
    if (stateIndex == 1)
        Shoot();
}

void NailGun::OnDisable()
{
    _grabConnection.Reset();
    _releaseConnection.Reset();
    _buttonConnection.Reset();
    _worldButtonConnection.Reset();
    // Dropping the holders ends their trigger subscriptions too. The latch must be cleared with
    // them: a release is no longer heard after this, and a latch left set would swallow the first
    // trigger press after enabling.
    _holders.clear();
    _isPressed = false;
}

void NailGun::Shoot()
{
    NailObjectPool* pool = _objectPool.Get();
    Engine::Transform* point = _shootingPoint.Get();
    // Checked before GetNail, so a gun without a shooting point does not use up a turn of the
    // ring.
    if (pool == nullptr || point == nullptr)
        return;
    if (Nail* nail = pool->GetNail())
        nail->SetupNail(*point, _shootForce);
}

void NailGun::PressLaunchButton()
{
    // One latch serves all holders: while one paw keeps its trigger down, another paw's press
    // fires nothing until a release clears the latch.
    if (_isPressed)
        return;
    _isPressed = true;
    Shoot();
}

void NailGun::OnTouchHandle(SurfaceDetector& surfaceDetector, SurfaceMarker& /*surfaceMarker*/)
{
    PawStatePoser* poser = surfaceDetector.PawStatePoserLink.Get();
    if (poser == nullptr)
        return;
    // Keeps one entry per detector, so a repeated grab replaces the old trigger subscriptions
    // instead of adding a second pair.
    std::erase_if(_holders, [&](const Holder& held) { return held.Detector.Get() == &surfaceDetector; });
    Holder holder;
    holder.Detector = &surfaceDetector;
    holder.Pressed = poser->OnTriggerPressed.Subscribe([this] { PressLaunchButton(); });
    holder.Unpressed = poser->OnTriggerUnpressed.Subscribe([this] { ReleaseLaunchButton(); });
    _holders.push_back(std::move(holder));
}

void NailGun::OnUntouchHandle(SurfaceDetector& surfaceDetector, SurfaceMarker& /*surfaceMarker*/)
{
    // A paw that lets go with the trigger down loses its release subscription here, so the latch
    // is cleared on its behalf.
    _isPressed = false;
    std::erase_if(_holders, [&](const Holder& holder) { return holder.Detector.Get() == &surfaceDetector; });
}
