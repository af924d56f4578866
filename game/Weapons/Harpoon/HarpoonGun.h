#pragma once
// The harpoon gun: a gun whose shot ties the rigid body it hits to the gun by a rope (a configurable joint
// whose linear limit is the rope length) and winds it in on the tick service's physics pass; the next shot
// lets go and reels the head back. Dropping the gun lets go as well, and the tied body always gets its mass
// back; a car is wrecked and made light when it is tied, and gets its own weight back when let go. The head follows the
// tied body without being parented to it, so it is never destroyed with it. Placed in the harpoon gun's template; main
// thread only.

#include "Weapons/Guns/Gun.h"
#include "Weapons/Harpoon/IHarpoonVehicle.h"

#include "engine/core/InterfaceRef.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Engine
{
class AudioSource;
class ConfigurableJoint;
class LineRenderer;
} // namespace Engine
class HitRecieverBase;

class HarpoonGun final : public Gun
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Ties the body behind a ray hit; false when there is none or it is kinematic.
    bool TryAttach(const Engine::RaycastHit& hit, HitRecieverBase* hitReciever);
    // One winding step of the rope length towards the attraction distance.
    void Attract(float delta);
    // Lets the tied body go and reels the head in; a shot strikes the tying receiver once more, a drop does not.
    void Detach(bool strike = true);
    // The head flies `distance` along the aim and back.
    void PlayEmptyShot(float distance);
    void ToggleJointMotionLimit(bool limited);

    Engine::Rigidbody* ConnectedBody() const { return _connectedRigidbody.Get(); }
    IHarpoonVehicle* AttachedVehicle() const { return _attachedVehicle.Get(); }
    float RopeLength() const;
    // The drawn rope's end on the head, the bend just off the gun, and its end on the gun.
    void RefreshRope();

protected:
    void Init() override;
    void Unregister() override;
    void HandleHitting(const Engine::Vector3& shootVector) override;

private:
    void SetRopeLength(float length);
    void SetRopeShown(bool shown);
    void PlayAudio(bool play);
    void FollowBody();

    Engine::Ref<Engine::ConfigurableJoint> _joint;
    Engine::Ref<Engine::Rigidbody> _connectedRigidbody;
    Engine::Ref<HitRecieverBase> _connectedReciever;
    float _connectedBodyInitialMass = 1.0f;
    float _attractionDistance = 1.0f;
    float _attractionSpeed = 10.0f;
    Engine::Ref<Engine::Transform> _harpoonHead;
    Engine::Ref<Engine::Transform> _harpoonHeadInitialPos;
    Engine::Ref<Engine::Transform> _lineHeadPoint;
    Engine::Ref<Engine::Transform> _lineShootPoint;
    Engine::Ref<Engine::LineRenderer> _lineRenderer;
    Engine::Ref<Engine::AudioSource> _harpoonAudio;
    Engine::InterfaceRef<IHarpoonVehicle> _attachedVehicle;

    bool _attractRegistered = false;
    // The head's pose in the tied body's frame while tied.
    Engine::Vector3 _headOffset{0.0f};
    Engine::Quaternion _headRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Engine::Tween _headTween;
    Engine::Tween _headTurnTween;
    // The shot ray's hits, nearest first; allocated once with the gun.
    std::array<Engine::RaycastHit, 8> _rayHits{};
};
