/*
 * Watches the surroundings of an armed mine from a fixed-step callback. Activate registers
 * FixedTick and sets the deadline; an overlap or the deadline leads to Explode, whose virtual
 * Deactivate removes the registration again. _registered records whether a registration stands, so
 * arming twice adds only one and removal can be repeated. Without an update service the mine can
 * be armed but is not ticked.
 */
#include "Weapons/Explosives/LandMine.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GeneralTools/OverlapSphereFactory/OverlapSphereFactory.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(LandMine)

void LandMine::Construct(Velmora::VR::Locomotion::PlayerAnimator* playerAnimator,
                         Velmora::QES::QueriedEventSystem* queriedEventSystem, HandsGrabber* handsGrabber,
                         Velmora::Audio::AudioManager* audioManager, GameplayEventSystem* gamePlayEventSystem,
                         ObjectPoolMaster* objectPoolMaster, PersistentUpdateService* persistentUpdateService,
                         OverlapSphereFactory* /*overlapSphereFactory*/)
{
    Explosive::Construct(playerAnimator, queriedEventSystem, handsGrabber, audioManager, gamePlayEventSystem,
                         objectPoolMaster);
    _persistentUpdate = persistentUpdateService;
    // The handle names this mine's registration: RemoveUpdate gets the same one that
    // RegisterUpdate got.
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void LandMine::Serialize(Engine::Archive& archive)
{
    Explosive::Serialize(archive);
    archive.Field("_layerMask", _layerMask);
    archive.Field("_detectionRadius", _detectionRadius);
    archive.Field("_expirationTime", _expirationTime);
}

void LandMine::Activate()
{
    Explosive::Activate();
    if (_persistentUpdate != nullptr && _updateHandle && !_registered)
    {
        _registered = true;
        _persistentUpdate->RegisterUpdate(
            PersistentUpdateType::Fixed, [this](float delta) { FixedTick(delta); }, *_updateHandle, true);
    }
    // Counted in game time: armed at 12 with the default 30 seconds, the mine goes off by itself
    // at 42.
    _timeout = GetWorld().GetTime().GameTime() + _expirationTime;
}

void LandMine::Deactivate()
{
    Explosive::Deactivate();
    if (_registered && _persistentUpdate != nullptr && _updateHandle)
        _persistentUpdate->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
    _registered = false;
}

void LandMine::OnDestroy()
{
    // The registered callback holds a plain pointer to the mine, so it has to be gone before the
    // mine is.
    if (_registered && _persistentUpdate != nullptr && _updateHandle)
        _persistentUpdate->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
    _registered = false;
}

bool LandMine::CheckOverlap()
{
    Engine::QueryFilter filter;
    filter.layerMask = _layerMask;
    // Only the count matters, so the five slots are enough even when more colliders lie within the
    // radius.
    int found = Engine::Physics::OverlapSphereNonAlloc(*this, GetTransform().GetPosition(), _detectionRadius,
                                                       _overlapCols, filter);
    return found > 0;
}

void LandMine::FixedTick(float /*delta*/)
{
    if (!_isActivated)
        return;
    if (CheckOverlap())
    {
        Explode(Engine::Vector3(0.0f));
        // The mine has gone off and is disarmed by now; falling through to the deadline check
        // could set it off twice in one step.
        return;
    }
    if (GetWorld().GetTime().GameTime() >= _timeout)
        Explode(Engine::Vector3(0.0f));
}
