/*
 * Lets an armed mine look along a beam once per fixed step. Activate shows the beam, registers
 * FixedTick and sets the deadline; FixedTick asks CheckHit first and looks at the deadline only if
 * the mine has not gone off. Ground merely shortens the beam, while another collider of the mask
 * sets the mine off unless a paw holds or attracts it. Apart from that, OnCollisionEnter sets an
 * armed mine upright when it lands too far tilted. Disarming and destruction both end the callback
 * through StopSensing.
 */
#include "Weapons/Explosives/LaserMine.h"

#include "GameSystems/EventSystem/GameplayEventSystem.h"
#include "GameSystems/ObjectPoolMaster/ObjectPoolMaster.h"
#include "GameSystems/QueriedEventSystem/QueriedEventSystem.h"
#include "GeneralTools/PersistentUpdater/PersistentUpdateService.h"
#include "GeneralTools/RaycastFactory/RaycastFactory.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Player/LocomotionSystem/PlayerAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(LaserMine)

void LaserMine::Construct(Velmora::VR::Locomotion::PlayerAnimator* playerAnimator,
                          Velmora::QES::QueriedEventSystem* queriedEventSystem, HandsGrabber* handsGrabber,
                          Velmora::Audio::AudioManager* audioManager, GameplayEventSystem* gamePlayEventSystem,
                          ObjectPoolMaster* objectPoolMaster, PersistentUpdateService* persistentUpdateService,
                          RaycastFactory* /*raycastFactory*/)
{
    Explosive::Construct(playerAnimator, queriedEventSystem, handsGrabber, audioManager, gamePlayEventSystem,
                         objectPoolMaster);
    _persistentUpdate = persistentUpdateService;
    _updateHandle = std::make_unique<UpdateHandle>(this);
}

void LaserMine::Serialize(Engine::Archive& archive)
{
    Explosive::Serialize(archive);
    archive.Field("_layerMask", _layerMask);
    archive.Field("_detectionDistance", _detectionDistance);
    archive.Field("_angleThreshold", _angleThreshold);
    archive.Field("_expirationTime", _expirationTime);
    archive.Field("_laserRay", _laserRay);
}

void LaserMine::Initialize()
{
    // Looked up once, before arming, because both the beam check and the landing check compare
    // layers with it.
    _groundLayer = Engine::LayerMask::NameToLayer(*this, "Ground");
    Explosive::Initialize();
}

void LaserMine::Activate()
{
    Explosive::Activate();
    if (Engine::LineRenderer* beam = _laserRay.Get())
        beam->SetEnabled(true);
    // The flag keeps a second arming from registering another callback, but the deadline below is
    // still renewed.
    if (_persistentUpdate != nullptr && _updateHandle && !_registered)
    {
        _registered = true;
        _persistentUpdate->RegisterUpdate(
            PersistentUpdateType::Fixed, [this](float delta) { FixedTick(delta); }, *_updateHandle, true);
    }
    _timeout = GetWorld().GetTime().GameTime() + _expirationTime;
}

void LaserMine::Deactivate()
{
    Explosive::Deactivate();
    if (Engine::LineRenderer* beam = _laserRay.Get())
        beam->SetEnabled(false);
    StopSensing();
}

void LaserMine::OnDestroy()
{
    StopSensing();
}

void LaserMine::StopSensing()
{
    if (_registered && _persistentUpdate != nullptr && _updateHandle)
        _persistentUpdate->RemoveUpdate(PersistentUpdateType::Fixed, *_updateHandle);
    // Cleared so that a further call, such as OnDestroy after Deactivate, removes nothing twice.
    _registered = false;
}

void LaserMine::SetBeamLength(float length)
{
    if (Engine::LineRenderer* beam = _laserRay.Get())
    {
        // The beam needs a second point before index 1 can be set. The first point is left as it
        // is, and the end lies on the z axis, the direction in which CheckHit casts its ray.
        if (beam->PositionCount() < 2)
            beam->SetPositionCount(2);
        beam->SetPosition(1, Engine::Vector3(0.0f, 0.0f, length));
    }
}

bool LaserMine::CheckHit()
{
    // The ray starts at the beam's transform, so what is seen and what is sensed agree; without a
    // beam the mine's own transform serves.
    const Engine::Transform& origin = _laserRay ? _laserRay->GetTransform() : GetTransform();
    Engine::QueryFilter filter;
    filter.layerMask = _layerMask;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(*this, origin.GetPosition(), origin.Forward(), hit, _detectionDistance, filter) ||
        hit.collider == nullptr)
    {
        SetBeamLength(_detectionDistance);
        return false;
    }
    // Ground has to be in _layerMask to be found here. With a detection distance of 10 and ground
    // at 2, the beam is drawn 2 long and the mine stays armed.
    if (hit.collider->GetGameObject().GetLayer() == _groundLayer)
    {
        SetBeamLength(hit.distance);
        return false;
    }
    // Carried through its own beam, the mine only shows the beam at full length.
    if (_pickup && _pickup->CheckIsGrabbedOrAttracted())
    {
        SetBeamLength(_detectionDistance);
        return false;
    }
    // Centred on the point the beam touched, so the blast reaches _explosionRadius around the
    // target, not around the mine.
    Explode(hit.point);
    // Explode has already deactivated the mine; this call finds it disarmed and only repeats the
    // reset.
    Deactivate();
    return true;
}

void LaserMine::FixedTick(float /*delta*/)
{
    if (!_isActivated)
        return;
    if (CheckHit())
        return;
    const bool held = _pickup && _pickup->CheckIsGrabbedOrAttracted();
    // Holding the mine postpones the deadline without cancelling it: due at 40 but held until 45,
    // it goes off in the first step after its release.
    if (GetWorld().GetTime().GameTime() >= _timeout && !held)
    {
        Explode(GetTransform().GetPosition());
        Deactivate();
    }
}

void LaserMine::OnCollisionEnter(const Engine::Collision& collision)
{
    if (!_isActivated || IsHeld() || collision.collider == nullptr)
        return;
    if (collision.collider->GetGameObject().GetLayer() != _groundLayer)
        return;
    Engine::Transform& transform = GetTransform();
    // With a threshold of 30, a mine tilted by 20 is left as it landed and one tilted by 50 is set
    // upright.
    if (Engine::Angle(transform.Up(), Engine::Vector3(0.0f, 1.0f, 0.0f)) < _angleThreshold)
        return;
    Engine::Rigidbody* body = _pickup ? _pickup->Rigidbody() : nullptr;
    // Kinematic only while the pose is rewritten, then handed back to the simulation.
    if (body != nullptr)
        body->SetIsKinematic(true);
    // Raised a little before it is turned, to keep the upright mine from ending up inside the
    // ground. Only the heading survives the turn; pitch and roll become zero.
    transform.SetPosition(transform.GetPosition() + Engine::Vector3(0.0f, 0.1f, 0.0f));
    transform.SetRotation(Engine::Euler(0.0f, transform.GetEulerAngles().y, 0.0f));
    if (body != nullptr)
        body->SetIsKinematic(false);
}
