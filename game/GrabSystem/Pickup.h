#pragma once
// A grabbable object, for props and for actors' body parts alike. It owns its grips (gathered from its
// children), keeps the body that moves it and that body's settings, relays its grips' grab and release events,
// shows its outline while the paw's attractor aims at it, gives held objects an impact push (HitImpactBase),
// and goes back to its spawn point: at once, by an eased animation, or by itself after it has stayed out of
// its respawn area. An activity controller switches it off while its group sleeps and hands it the new body
// when the group wakes with fresh ones. Main thread only.

#include "GeneralTools/ActivityController/IActivationHandler.h"
#include "GeneralTools/PersistentUpdater/UpdateHandle.h"
#include "GrabSystem/CollisionFeedback/HitImpactBase.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class GripBase;
class OutlineRenderer;
class PersistentUpdateService;
class RespawnArea;

class Pickup : public HitImpactBase, public IActivationHandler
{
public:
    // Asset paths of clips ("animations/..."); empty for none.
    std::string GrabAnimationClip;
    std::string AttackAnimationClip;
    // Only attractable, grabbable pickups are hovered by the attractor and show their outline.
    bool IsAttractable = false;
    // A grab by another grip is recorded and announced as one of the main grip.
    bool GrabMainGrip = false;
    // On release, back to the parent and local pose it had when grabbed.
    bool Reattach = false;
    // Seconds of the respawn animation (and of a socket's attach animation).
    float AttachTime = 0.2f;
    // Set by the attractor while it aims at this pickup.
    bool needToShowOutline = false;
    std::function<void(Pickup&)> RespawnAnimationEnd;
    std::function<void()> OnRespawned;

    void Construct(PersistentUpdateService* persistentUpdateService);

    bool IsGrabbable() const { return _isGrabbable; }
    void SetIsGrabbable(bool grabbable) { _isGrabbable = grabbable; }
    float GrabScale() const { return _grabScale; }
    // The local scale the scene gave it; drops put it back.
    const Engine::Vector3& SceneScale() const { return _sceneScale; }
    GripBase* MainGrip() const { return _mainGrip.Get(); }
    const std::vector<Engine::Ref<GripBase>>& Grips() const { return _grips; }
    Engine::Rigidbody* Rigidbody() const { return _rigidbodyRoot.Get(); }
    Engine::Rigidbody* RigidbodyRoot() const { return _rigidbodyRoot.Get(); }
    Engine::ArticulationBody* ArticulationRoot() const { return _articulationRoot.Get(); }
    bool IsRigidbody() const { return _isRigidbody; }
    bool IsArticulation() const { return _isArticulation; }
    Engine::Transform* SpawnPoint() const { return _spawnPoint.Get(); }
    void SetSpawnPoint(Engine::Transform* point) { _spawnPoint = point; }
    bool IsAutoRespawnable() const { return _isAutoRespawnable; }
    bool IsFreezeOnSpawn() const { return _isFreezeOnSpawn; }
    void SetIsFreezeOnSpawn(bool freeze) { _isFreezeOnSpawn = freeze; }
    float RespawnDelay() const { return _respawnDelay; }
    bool IsInAnimation() const { return _isInAnimation; }
    void SetIsInAnimation(bool inAnimation) { _isInAnimation = inAnimation; }
    bool IsWaitingForRespawn() const { return _isWaitingForRespawn; }
    OutlineRenderer* Outline() const { return _outlinable.Get(); }
    // Its own area, else the scene's global one.
    RespawnArea* Area() const;

    void OutlineShow();
    void OutlineHide();
    // Registers the outline tick (the attractor calls it for the pickup it aims at).
    void CreateUpdate();
    void BeforeGrabStarts() { beforeGrabbed.Invoke(); }
    // The usable grip whose candidate point is nearest to `point`; null without one.
    GripBase* GetNearestGrip(const Engine::Vector3& point) const;
    // The grips gather again; a drop also puts back the scene scale.
    void OnGrabHandler();
    void OnDropHandler();
    bool CheckIsGrabbed() const;
    void CheckIsGrabbed(bool& isGrabbedLeft, bool& isGrabbedRight) const;
    bool CheckIsGrabbedOrAttracted() const;
    bool CheckIsAttracted() const;
    // True without an area, else whether the area holds the pickup.
    bool CheckRespawnArea() const;
    void UpdateRespawnTransform();
    void Respawn();
    void RespawnAnimate(bool ignoreWasGrabbed, bool force, bool unfreezeOnRespawn);
    // The own object's rigid body (added when there is none) with the settings recorded at creation; the
    // pickup is moved to the scene root. Returns the body.
    Engine::Rigidbody* RigidbodyRecreate();
    // The top-most rigid body among the pickup and its parents becomes its body; the grips gather under it.
    Engine::Rigidbody* RecalculateRootRigidbody();

    // The activity controllers: switched on when the group wakes, off when it falls asleep.
    void OnActivateObject() override { SetEnabled(true); }
    void OnDeactivateObject() override { SetEnabled(false); }
    void OnRigidbodyUpdated(Engine::Rigidbody& newRigidbody) override;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void Serialize(Engine::Archive& archive) override;

    Engine::Event<const Engine::Collision&> CollisionEnter;
    Engine::Event<GripBase*, bool> OnGrab;
    Engine::Event<GripBase*, bool> OnUngrab;
    // Scene-set listeners of the start of a pull.
    Engine::Event<> beforeGrabbed;

private:
    void UpdateGrips(Engine::GameObject& parent);
    void RemoveUpdate();
    void Tick();
    void WatchRespawn();
    void SetOutlineVisible(bool visible);
    Engine::Routine RespawnAnimation(float time, bool unfreezeOnRespawn);

    bool _isGrabbable = true;
    float _grabScale = 1.0f;
    bool _ignoreTick = false;
    bool _isAutoRespawnable = false;
    bool _isFreezeOnSpawn = false;
    float _respawnDelay = 5.0f;
    float _instantRespawnHeight = -50.0f;
    bool _useOutline = true;
    // Replaces the body's computed centre of mass by the local position of uniqueCenterOfMass when it starts.
    bool _isUniqueCenterOfMass = false;
    Engine::Ref<Engine::Transform> uniqueCenterOfMass;
    Engine::Ref<GripBase> _mainGrip;
    Engine::Ref<Engine::Transform> _spawnPoint;
    // The global area is looked up on first use: a body part of every person would otherwise search the
    // whole scene when it starts.
    mutable Engine::Ref<RespawnArea> _respawnArea;
    mutable bool _areaLookedUp = false;
    Engine::Ref<OutlineRenderer> _outlinable;

    std::vector<Engine::Ref<GripBase>> _grips;
    std::vector<Engine::ScopedConnection> _gripConnections;
    Engine::Ref<Engine::Rigidbody> _rigidbodyRoot;
    Engine::Ref<Engine::ArticulationBody> _articulationRoot;
    bool _isRigidbody = false;
    bool _isArticulation = false;
    // The body's settings at creation, given to a recreated body.
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _isKinematic = false;
    bool _isImmovable = false;
    bool _useGravity = true;
    Engine::Vector3 _sceneScale{1.0f};
    bool _isWaitingForRespawn = false;
    float _respawnTime = std::numeric_limits<float>::max();
    bool _wasGrabbed = false;
    bool _isInAnimation = false;
    bool _hasUpdate = false;
    bool _watchesRespawn = false;
    PersistentUpdateService* _persistentUpdateService = nullptr;
    std::optional<UpdateHandle> _updateHandle;
};
