/*
 * Carries the object's side of socketing: its attached state, scale, parent, collider triggers and
 * layers. Awake records the original trigger flags and layers, which the later changes are undone
 * from. A socket sets LastSocket and then calls Attach, which fires the event, starts the scale
 * tween and may move the object under the socket's parent; Unattach reverses this. The trigger and
 * layer methods are called separately by the socket, as its own settings require.
 */
#include "Sockets/Sockets/Socketable.h"

#include "GeneralTools/Utilities/UtilitiesTransforms.h"
#include "GrabSystem/Grips/GripBase.h"
#include "GrabSystem/Managers/HandsGrabber.h"
#include "GrabSystem/Pickup.h"
#include "Sockets/Sockets/SocketBase.h"
#include "Sockets/Sockets/SocketableParent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

BIRDTOWN_REGISTER_COMPONENT(Socketable)

void Socketable::Serialize(Engine::Archive& archive)
{
    archive.Field("_type", _type);
    archive.Field("_socketAttachPoint", _socketAttachPoint);
    archive.Field("_autoAttachDistance", _autoAttachDistance);
    archive.Field("_needForceToUnattach", _needForceToUnattach);
    archive.Field("_breakForce", _breakForce);
    archive.Field("_changeParentWhenAttach", _changeParentWhenAttach);
    archive.Field("_resetPickupSpawnPointOnUnattach", _resetPickupSpawnPointOnUnattach);
    archive.Field("_scalingRoot", _scalingRoot);
    archive.Field("_ungrabScale", _ungrabScale);
    archive.Field("Pickup", _pickup);
    archive.Field("Colliders", _colliders);
}

void Socketable::Awake()
{
    // Scene data may leave the pickup and the colliders to be found, as the editor would fill them.
    if (_pickup.Get() == nullptr)
        _pickup = GetComponent<Pickup>();
    if (_colliders.empty())
        for (Engine::Collider* collider : GetComponentsInChildren<Engine::Collider>())
            _colliders.emplace_back(collider);
    // The square allows distances to be compared without a root: 0.3 becomes 0.09.
    AutoAttachDistanceSqr = _autoAttachDistance * _autoAttachDistance;
    // Both arrays run parallel to _colliders, with a filler where a collider is null. The methods
    // below compare the sizes and do nothing if they differ, as when listed colliders are used
    // before Awake has run.
    _wasTrigger.assign(_colliders.size(), false);
    _defaultLayer.assign(_colliders.size(), 0);
    for (size_t i = 0; i < _colliders.size(); ++i)
        if (Engine::Collider* collider = _colliders[i].Get())
        {
            _wasTrigger[i] = collider->IsTrigger();
            _defaultLayer[i] = collider->GetGameObject().GetLayer();
        }
    _rigidbodyParams.clear();
    for (Engine::Rigidbody* body : GetComponentsInChildren<Engine::Rigidbody>())
        _rigidbodyParams.push_back({body, body->GetCenterOfMass(), body->GetInertiaTensor()});
}

void Socketable::Start()
{
    if (!_resetPickupSpawnPointOnUnattach && _pickup.Get() != nullptr)
        _spawnPoint = _pickup.Get()->SpawnPoint();
    // An object attached before Start keeps the scale its socket is giving it. Otherwise the
    // authored size is remembered and the resting one applied: with a root at 1 and _ungrabScale
    // 0.5, the object starts at 0.5 and grows back to 1 in a socket that names no scale. Just x is
    // read, so the scale is taken as uniform.
    if (Engine::Transform* root = _scalingRoot.Get(); root != nullptr && !IsAttached)
    {
        _defaultScale = root->GetLocalScale().x;
        root->SetLocalScale(Engine::Vector3(_ungrabScale));
    }
}

void Socketable::OnDestroy()
{
    // The tween's callback captures this, so it must not run after the object is gone. The socket
    // is told as well, so that it drops its entry.
    _scaleTween.Kill();
    if (SocketBase* socket = _socket.Get())
        socket->Forget(*this);
}

void Socketable::Attach(float scale)
{
    IsAttached = true;
    OnAttach.Invoke();
    // A negative scale means the remembered default. NaN needs its own test because every ordered
    // comparison with it is false.
    if (scale < 0.0f || std::isnan(scale))
        scale = _defaultScale;
    SmoothScale(scale);
    if (!_changeParentWhenAttach)
        return;
    SocketBase* socket = LastSocket.Get();
    if (socket == nullptr)
        return;
    if (SocketableParent* parent = socket->GetComponentInParent<SocketableParent>())
        GetTransform().SetParent(&parent->ParentTransform(), true);
}

void Socketable::Unattach()
{
    IsAttached = false;
    OnUnattach.Invoke();
    SmoothScale(_ungrabScale);
    Engine::Transform* parent = GetTransform().GetParent();
    // The object leaves its parent only while both are active in the hierarchy; if either is being
    // switched off, it stays where it is.
    if (_changeParentWhenAttach && GetGameObject().ActiveInHierarchy() && parent != nullptr &&
        parent->GetGameObject().ActiveInHierarchy())
        GetTransform().SetParent(nullptr, true);
}

void Socketable::SmoothScale(float scale)
{
    Engine::Transform* root = _scalingRoot.Get();
    Pickup* pickup = _pickup.Get();
    if (root == nullptr || pickup == nullptr)
        return;
    // The scale pivots on the first grip in a hand, so the held spot stays put. With no hand on
    // it, the last pivot is kept, and an object never held uses its main grip.
    for (const Engine::Ref<GripBase>& grip : pickup->Grips())
        if (grip.Get() != nullptr && (grip.Get()->IsGrabbedLeft() || grip.Get()->IsGrabbedRight()))
        {
            _lastScalingPivot = &grip.Get()->GetTransform();
            break;
        }
    if (_lastScalingPivot.Get() == nullptr && pickup->MainGrip() != nullptr)
        _lastScalingPivot = &pickup->MainGrip()->GetTransform();
    // Two tweens on one root would fight each frame and leave whichever ends last; the newer one wins.
    _scaleTween.Kill();
    // The root may be destroyed during the tween, so both callbacks go through a Ref and check it
    // at each step.
    Engine::Ref<Engine::Transform> rootRef(root);
    _scaleTween = GetRuntime().Tweens().To(
        [rootRef]() { return rootRef.Get() != nullptr ? rootRef.Get()->GetLocalScale().x : 0.0f; },
        [this, rootRef](float value)
        {
            Engine::Transform* target = rootRef.Get();
            Engine::Transform* pivot = _lastScalingPivot.Get();
            if (target == nullptr || pivot == nullptr)
                return;
            VLM::Utilities::ScaleAround(*target, pivot, Engine::Vector3(value));
            Pickup* held = _pickup.Get();
            GripBase* grip = _handsGrabber != nullptr ? _handsGrabber->GrabbedGripRight() : nullptr;
            // Scaling moves the grip's surroundings under the hand, so a pickup in the right hand
            // is grabbed anew at each step to match the new size.
            if (grip != nullptr && held != nullptr && grip->GetPickup() == held)
                _handsGrabber->Grab(*grip, HandType::Right, false);
        },
        scale, pickup->AttachTime);
}

void Socketable::MakeCollidersTrigger()
{
    // A second call must not run: it would read mass values while the colliders are already
    // triggers and overwrite the good ones.
    if (_isTrigger || _wasTrigger.size() != _colliders.size())
        return;
    // Triggers add no mass; the body keeps what it had while solid.
    for (RigidbodyParams& params : _rigidbodyParams)
        if (Engine::Rigidbody* body = params.Body.Get())
        {
            // The order matters: read, switch the colliders, write back. Read after the switch,
            // the values could already leave these colliders out.
            params.COM = body->GetCenterOfMass();
            params.Tensor = body->GetInertiaTensor();
        }
    for (const Engine::Ref<Engine::Collider>& collider : _colliders)
        if (collider.Get() != nullptr)
            collider.Get()->SetIsTrigger(true);
    _isTrigger = true;
    // Setting them by hand switches their automatic update off until the reset below.
    for (RigidbodyParams& params : _rigidbodyParams)
        if (Engine::Rigidbody* body = params.Body.Get())
        {
            body->SetCenterOfMass(params.COM);
            body->SetInertiaTensor(params.Tensor);
        }
}

void Socketable::UnmakeCollidersTrigger()
{
    if (!_isTrigger || _wasTrigger.size() != _colliders.size())
        return;
    for (size_t i = 0; i < _colliders.size(); ++i)
        if (Engine::Collider* collider = _colliders[i].Get())
            collider->SetIsTrigger(_wasTrigger[i]);
    _isTrigger = false;
    for (RigidbodyParams& params : _rigidbodyParams)
        if (Engine::Rigidbody* body = params.Body.Get())
        {
            // Automatic values apply again from here. This also discards a center of mass set from
            // elsewhere, such as the one SocketJointMultiple::AddJoint places at the attach point.
            body->ResetCenterOfMass();
            body->ResetInertiaTensor();
        }
}

void Socketable::ChangeLayerTo(int layer)
{
    if (_defaultLayer.size() != _colliders.size())
        return;
    // The layers to return to were recorded in Awake, not here, so several changes in a row still
    // lead back to the original ones.
    for (const Engine::Ref<Engine::Collider>& collider : _colliders)
        if (collider.Get() != nullptr)
            collider.Get()->GetGameObject().SetLayer(layer);
    _isLayerChanged = true;
}

void Socketable::ChangeLayerToDefault()
{
    if (_defaultLayer.size() != _colliders.size())
        return;
    // Restored collider by collider, since child objects may have started on different layers: 0
    // and 8 both changed to 5 go back to 0 and 8.
    for (size_t i = 0; i < _colliders.size(); ++i)
        if (Engine::Collider* collider = _colliders[i].Get())
            collider->GetGameObject().SetLayer(_defaultLayer[i]);
    _isLayerChanged = false;
}
