#pragma once
// A thrown laser mine: from the moment it is armed it casts a visible beam once per physics step and goes off
// where something that is not ground crosses it, or by itself when its time is up; one that lands on the ground
// tilted too far sets itself upright. Sits beside the mine's Pickup; main thread only.

#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "Weapons/Explosives/Explosive.h"

#include <memory>

namespace Engine
{
class LineRenderer;
}
class PersistentUpdateService;
class RaycastFactory;

class LaserMine final : public Explosive
{
public:
    LaserMine() : Explosive(::WeaponType::LaserMine) {}
    // The explosive's services, then the mine's own. The raycast factory is accepted and not used: the mine asks
    // the physics engine itself.
    void Construct(Velmora::VR::Locomotion::PlayerAnimator* playerAnimator,
                   Velmora::QES::QueriedEventSystem* queriedEventSystem, HandsGrabber* handsGrabber,
                   Velmora::Audio::AudioManager* audioManager, GameplayEventSystem* gamePlayEventSystem,
                   ObjectPoolMaster* objectPoolMaster, PersistentUpdateService* persistentUpdateService,
                   RaycastFactory* raycastFactory);
    void Serialize(Engine::Archive& archive) override;
    void Activate() override;
    void Deactivate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    // One physics step of the armed mine.
    void FixedTick(float delta);

protected:
    void Initialize() override;

private:
    // Casts the beam; true when it went off.
    bool CheckHit();
    void SetBeamLength(float length);
    void StopSensing();

    int _layerMask = 0;
    float _detectionDistance = 10.0f; // metres
    float _angleThreshold = 45.0f;    // degrees of tilt from upright at which a landed mine rights itself
    float _expirationTime = 30.0f;    // seconds from arming to going off by itself
    // The beam: its position and forward axis are the beam's; its points are in its own space.
    Engine::Ref<Engine::LineRenderer> _laserRay;
    int _groundLayer = -1;
    float _timeout = 0.0f; // game time
    PersistentUpdateService* _persistentUpdate = nullptr;
    std::unique_ptr<UpdateHandle> _updateHandle;
    bool _registered = false;
};
