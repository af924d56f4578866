#pragma once
// A thrown land mine: from the moment it is armed it checks once per physics step for anything of its mask within
// its detection radius and goes off when it finds something, or by itself when its time is up. Sits beside the
// mine's Pickup; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "Weapons/Explosives/Explosive.h"

#include <array>
#include <memory>

namespace Engine
{
class Collider;
}
class OverlapSphereFactory;
class PersistentUpdateService;

class LandMine final : public Explosive
{
public:
    LandMine() : Explosive(::WeaponType::LandMine) {}
    // The explosive's services, then the mine's own. The overlap factory is accepted and not used: the mine asks
    // the physics engine itself.
    void Construct(Velmora::VR::Locomotion::PlayerAnimator* playerAnimator,
                   Velmora::QES::QueriedEventSystem* queriedEventSystem, HandsGrabber* handsGrabber,
                   Velmora::Audio::AudioManager* audioManager, GameplayEventSystem* gamePlayEventSystem,
                   ObjectPoolMaster* objectPoolMaster, PersistentUpdateService* persistentUpdateService,
                   OverlapSphereFactory* overlapSphereFactory);
    void Serialize(Engine::Archive& archive) override;
    void Activate() override;
    void Deactivate() override;
    void OnDestroy() override;

    // One physics step of the armed mine.
    void FixedTick(float delta);

private:
    bool CheckOverlap();

    int _layerMask = 0;
    float _detectionRadius = 10.0f; // metres
    float _expirationTime = 30.0f;  // seconds from arming to going off by itself
    std::array<Engine::Collider*, 5> _overlapCols{};
    float _timeout = 0.0f; // game time
    PersistentUpdateService* _persistentUpdate = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    bool _registered = false;
};
