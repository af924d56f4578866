#pragma once
// Something a socket can hold (a key for a lock, a prop in a hand): its kind, the point by which it sits in a
// socket, its attach rules, and the reversible changes an attach makes (trigger colliders that keep the
// body's mass properties, a changed layer, a scale tween about the paw's grip, a new parent under the socket's
// SocketableParent). It remembers the socket that holds it, so a second socket taking it makes the first let
// go. On the pickup's root object; the sockets drive it. Main thread only.

#include "GeneralTools/ScriptableEnum/SocketableType.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

#include <limits>
#include <vector>

namespace Engine
{
class Collider;
class Rigidbody;
} // namespace Engine

class HandsGrabber;
class Pickup;
class SocketBase;

class Socketable final : public Engine::Behaviour
{
public:
    void Construct(HandsGrabber* handsGrabber) { _handsGrabber = handsGrabber; }
    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The socket holding it now (null when free).
    SocketBase* Socket() const { return _socket.Get(); }

    const Velmora::VR::SocketableType& GetSocketableType() const { return _type; }
    Engine::Transform* SocketAttachPoint() const { return _socketAttachPoint.Get(); }
    float BreakForce() const { return _breakForce; }
    bool NeedForceToUnattach() const { return _needForceToUnattach; }
    Engine::Transform* SpawnPoint() const { return _spawnPoint.Get(); }
    Pickup* GetPickup() const { return _pickup.Get(); }
    const std::vector<Engine::Ref<Engine::Collider>>& Colliders() const { return _colliders; }
    bool IsTrigger() const { return _isTrigger; }
    bool IsLayerChanged() const { return _isLayerChanged; }

    // Marks it attached and applies the attach-side scale and parent; the socket listed it and set LastSocket.
    void Attach(float scale);
    void Unattach();
    void MakeCollidersTrigger();
    void UnmakeCollidersTrigger();
    void ChangeLayerTo(int layer);
    void ChangeLayerToDefault();

    // Set by the sockets and their detection.
    bool IsAttached = false;
    Engine::Ref<SocketBase> LastSocket;
    bool IsForceUnattached = false;
    float AutoAttachDistanceSqr = 0.0f;
    bool IsAutoAttached = false;
    float DistanceSqr = 0.0f;

    Engine::Event<> OnAttach;
    Engine::Event<> OnUnattach;

private:
    friend class SocketBase;

    struct RigidbodyParams
    {
        Engine::Ref<Engine::Rigidbody> Body;
        Engine::Vector3 COM{0.0f};
        Engine::Vector3 Tensor{1.0f};
    };

    void SmoothScale(float scale);

    Velmora::VR::SocketableType _type;
    Engine::Ref<Engine::Transform> _socketAttachPoint;
    float _autoAttachDistance = 0.0f;
    bool _needForceToUnattach = false;
    float _breakForce = std::numeric_limits<float>::infinity();
    bool _changeParentWhenAttach = true;
    bool _resetPickupSpawnPointOnUnattach = true;
    Engine::Ref<Engine::Transform> _scalingRoot;
    float _ungrabScale = 1.0f;
    Engine::Ref<Pickup> _pickup;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;

    std::vector<bool> _wasTrigger;
    bool _isTrigger = false;
    std::vector<int> _defaultLayer;
    bool _isLayerChanged = false;
    float _defaultScale = 1.0f;
    Engine::Ref<Engine::Transform> _lastScalingPivot;
    std::vector<RigidbodyParams> _rigidbodyParams;
    Engine::Ref<Engine::Transform> _spawnPoint;
    Engine::Tween _scaleTween;
    HandsGrabber* _handsGrabber = nullptr;
    Engine::Ref<SocketBase> _socket;
};
