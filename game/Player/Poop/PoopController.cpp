/*
 * Connects the poop button to the dropping pool. Construct has to come before OnEnable and Start,
 * which use the input and the pool registry it stores. A press passes the interval check in
 * OnPoopPressed and then reaches Shoot, which takes a dropping, sets it up and launches it.
 */
#include "Player/Poop/PoopController.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "Player/FlyPrototype/FlyingController.h"
#include "Player/Input/IPlayerInputFacade.h"
#include "Player/Poop/PoopLogic.h"
#include "Player/Poop/PoopObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(PoopController)

void PoopController::Construct(IPlayerInputFacade* input, ObjectPoolMaster* objectPoolMaster,
                               Velmora::Audio::AudioManager* audioManager)
{
    _input = input;
    _objectPoolMaster = objectPoolMaster;
    _audioManager = audioManager;
}

void PoopController::Serialize(Engine::Archive& archive)
{
    archive.Field("_flyingController", _flyingController);
    archive.Field("_shootingPoint", _shootingPoint);
    archive.Field("_shootInterval", _shootInterval);
    archive.Field("_force", _force);
    archive.Field("_boostForceMult", _boostForceMult);
    archive.Field("_poopSound", _poopSound);
}

void PoopController::Start()
{
    if (_objectPoolMaster != nullptr)
        _objectPool = _objectPoolMaster->TryGetPool<PoopObjectPool>();
    if (!_objectPool)
        Engine::Log::Error("[PoopController] No dropping pool in the pool registry; the bird cannot poop");
}

void PoopController::OnEnable()
{
    // The check on _pressed prevents a second subscription, which would handle each press twice.
    if (_input != nullptr && !_pressed)
        _pressed = _input->PoopPressed().Subscribe([this] { OnPoopPressed(); });
}

void PoopController::OnDisable()
{
    _pressed.Reset();
}

void PoopController::OnPoopPressed()
{
    const float now = GetWorld().GetTime().TimeSinceLevelLoad();
    // With an interval of 0.5 and a shot at 3.0, a press at 3.3 is ignored and one at 3.5 fires.
    // Ignored presses do not restart the wait, and the initial time of -1 lets a press at time 0
    // through.
    if (now - _lastShootTime < _shootInterval)
        return;
    _lastShootTime = now;
    Shoot();
}

void PoopController::Shoot()
{
    PoopObjectPool* pool = _objectPool.Get();
    Engine::Transform* point = _shootingPoint.Get();
    if (pool == nullptr || point == nullptr)
        return;
    PoopLogic* poop = pool->GetPoop();
    if (poop == nullptr)
        return;
    // Setup comes first because SetForce starts the flight.
    poop->Setup(*point, false);
    const float boost = _flyingController ? _flyingController->BoostValue() : 0.0f;
    // With the default values, a boost of 1 gives 10 + 1 * 5 = 15, and no boost or no flying
    // controller gives 10.
    poop->SetForce(point->Forward() * (_force + boost * _boostForceMult));
    if (_audioManager != nullptr && _poopSound)
        _audioManager->PlaySound(_poopSound, point->GetPosition());
}
