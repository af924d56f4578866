#pragma once
// The right paw's grab controller and the hub of grab state and grab events: takes a grip into the paw
// (parented to the paw's controller, kinematic), drops it with a push and throws it at the aim point after
// ThrowDelay; keeps the paw's attractor at its ground or flight place and a configurable grip joint on the
// paw's attach point. Grabs come from the attractor, the flight state and features that put things into the
// paw; the grab button drops, the throw button throws. One per player, bound by PlayerInstaller (also as the
// bird's IPlayerGrabber); main thread only.

#include "GrabSystem/HandType.h"
#include "Player/LocomotionSystem/IPlayerGrabber.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/di/Lifecycle.h"
#include "engine/math/Quaternion.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine
{
class Camera;
class Collider;
class ConfigurableJoint;
class Transform;
struct JointDrive;
} // namespace Engine
namespace Velmora::Audio
{
class AudioManager;
class Sound;
} // namespace Velmora::Audio
class GameplayEventSystem;
class GripBase;
class GripDetector;
class HandAttractor;
class IPlayerInputFacade;
class Pickup;
class Weapon;

class HandsGrabber final : public Engine::Behaviour, public IPlayerGrabber
{
public:
    using Interfaces = Engine::TypeList<IPlayerGrabber>;

    void Construct(Velmora::Audio::AudioManager* audioManager, IPlayerInputFacade* inputFacade,
                   GameplayEventSystem* gameplayEventSystem);

    bool IsFlightMode() const override { return _isFlightMode; }
    // Places the attractor for flight or the ground, with that place's search length.
    void ToggleFlightMode(bool flying) override;

    bool IsGrabbedLeft() const override { return false; }
    bool IsGrabbedRight() const override { return _grabbedGripRight.Get() != nullptr; }
    GripBase* GrabbedGripRight() const { return _grabbedGripRight.Get(); }
    HandType InitialHand() const { return _initialHandOnFlight; }
    void SetInitialHandGrab(HandType hand) { _initialHandOnFlight = hand; }
    float ThrowDelay() const { return _throwDelay; }
    Engine::Transform* ControllerRight() const { return _controllerRight.Get(); }
    Engine::Transform* HandGoalRight() const { return _handGoalRight.Get(); }
    Engine::Transform* HandColliderRight() const { return _handColliderRight.Get(); }
    GripDetector* GripDetectorRight() const { return _gripDetectorRight.Get(); }
    HandAttractor* HandAttractorRight() const { return _handAttractorRight.Get(); }
    Engine::ConfigurableJoint* GripJointRight() const { return _gripJointRight.Get(); }
    bool IsHoverGripRight() const;
    GripBase* HoverGripRight() const;
    bool IsThrowPending() const { return _throwPending; }
    // The weapon of the held pickup; null when the paw is empty or holds no weapon.
    Weapon* HeldWeapon() const;

    // Records the hand for flight and takes the grip into the paw with the grab sound.
    void Grab(GripBase& grip, HandType hand);
    // Takes the grip into the paw. Another grip of the held pickup swaps the grip in place; a grab asked for
    // while a grab is being announced runs after it, once, so an answer to OnEndGrab never nests.
    void Grab(GripBase& grip, HandType hand, bool playSound);
    void RegrabRight();
    // A held grip that asks for its retarget grip in flight is swapped for that one, taken with the right paw.
    void RetargetGripForFlight() override;
    // Releases the held grip with the drop push; nothing when nothing is held.
    void Drop(bool raiseDropEvent, bool abletoGrab);
    // Raises OnThrow, then after ThrowDelay drops the held pickup and sends it at the aim point.
    void Throw(bool raiseDropEvent, bool abletograb);
    // The grip joint's drives from the grip's springs.
    void UpdateGrip(GripBase& grip, HandType hand);
    // Locks (false) or frees (true) the hand's grip joint's X, Y, Z, angular X, Y and Z motions; six states or
    // a warning and no change.
    void ChangeHandAngularityState(HandType hand, std::span<const bool> states);
    // A grip held in the right paw that asks for both hands in flight is taken with the left as well. The left
    // paw never holds anything of its own, so this changes nothing a player sees.
    void TryGrabWithBothHands();
    // Lets go of what the right paw holds when the flight's first grab was made with the left hand and no world
    // button is aimed at.
    void ReturnToNormalGrab();
    // After delay seconds the right paw's colliders stop being triggers and touch what they meet; the left
    // paw's routine only waits.
    Engine::Routine DisableTriggerCollidersRight(float delay);
    Engine::Routine DisableTriggerCollidersLeft(float delay);
    const std::vector<Engine::Ref<Engine::Collider>>& CollidersRight() const { return _collidersRight; }

    // Drives of a joint from a grip (per axis when it asks for separate axes), from two drives, or from four
    // spring and damper values with no force limit.
    static void ConfigureJoint(Engine::ConfigurableJoint& joint, const GripBase& grip);
    static void ConfigureJoint(Engine::ConfigurableJoint& joint, const Engine::JointDrive& linear,
                               const Engine::JointDrive& angular);
    static void ConfigureJoint(Engine::ConfigurableJoint& joint, float springLinear, float damperLinear,
                               float springAngular, float damperAngular);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Event<GripBase*, HandType> OnEndGrab;
    Engine::Event<GripBase*, HandType> OnEndUngrab;
    Engine::Event<> OnThrow;

    Engine::Event<GripBase*, HandType>& EndGrabEvent() override { return OnEndGrab; }
    Engine::Event<GripBase*, HandType>& EndUngrabEvent() override { return OnEndUngrab; }
    Engine::Event<>& ThrowEvent() override { return OnThrow; }
    std::string GrabAnimationClip(const GripBase* grip) const override;

private:
    void GrabNow(GripBase& grip, HandType hand, bool playSound);
    void SwapGrip(GripBase& grip, HandType hand);
    void PlaceInPaw(Pickup& pickup, GripBase& grip);
    void OnGrabPressed();
    void SetHandAttractorsTransforms(bool flying);
    Engine::Routine ThrowSequence(bool raiseDropEvent, bool ableToGrab);
    Engine::Vector3 ThrowDirection(const Engine::Vector3& from) const;

    bool _isFlightMode = false;
    HandType _initialHandOnFlight = HandType::None;
    Engine::Ref<GripBase> _grabbedGripRight;
    Engine::Ref<Engine::Transform> _legsRig;
    std::shared_ptr<const Velmora::Audio::Sound> _grabSound;
    Engine::Ref<Engine::Transform> _controllerRight;
    Engine::Ref<Engine::Transform> _attachPointRight;
    Engine::Ref<GripDetector> _gripDetectorRight;
    Engine::Ref<HandAttractor> _handAttractorRight;
    Engine::Ref<Engine::Transform> _flyHandAttractorTargetRight;
    Engine::Ref<Engine::Transform> _groundHandAttractorTargetRight;
    Engine::Ref<Engine::Transform> _handColliderRight;
    Engine::Ref<Engine::Transform> _handGoalRight;
    float _castDistanceRadiusInFly = 8.0f;
    float _castDistanceRadiusOnGround = 5.0f;
    float _dropForce = 5.0f;
    float _throwForce = 10.0f;
    float _throwDelay = 0.08f;
    int _throwSurfaceLayer = ~0;

    Engine::Ref<Engine::Transform> _controllerAttachPointRight;
    Engine::Ref<Engine::ConfigurableJoint> _gripJointRight;
    std::vector<Engine::Ref<Engine::Collider>> _collidersRight;
    Engine::Ref<Engine::Transform> _previousParent;
    Engine::Vector3 _previousPosition{0.0f};
    Engine::Quaternion _previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _throwPending = false;
    bool _announcing = false;
    Engine::Ref<GripBase> _pendingGrip;
    HandType _pendingHand = HandType::None;

    Velmora::Audio::AudioManager* _audioManager = nullptr;
    IPlayerInputFacade* _inputFacade = nullptr;
    GameplayEventSystem* _gameplayEventSystem = nullptr;
    Engine::ScopedConnection _grabPressedConnection;
    std::vector<Engine::ScopedConnection> _throwConnections;
};
