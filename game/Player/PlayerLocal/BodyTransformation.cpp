/*
 * Drives the capsule from one shared value, _currentHeight: tweens and TryBalanceBody write it,
 * and Update carries it to the collider once per frame. Height changes run as tween sequences that
 * Track keeps, so OnDestroy can kill those still active. Starting a change lowers _isCanBalance,
 * which shuts TryBalanceBody out until the closing callback of a sequence raises it again. The
 * flag begins false, so no balancing happens before a first height change has ended.
 */
#include "Player/PlayerLocal/BodyTransformation.h"

#include "Player/PlayerLocal/PlayerMovementStateMachine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

BIRDTOWN_REGISTER_COMPONENT(BodyTransformation)

void BodyTransformation::Serialize(Engine::Archive& archive)
{
    archive.Field("_currentHeight", _currentHeight);
    archive.Field("_colliderCenterOffset", _colliderCenterOffset);
    archive.Field("_compensatedNormalHeight", _compensatedNormalHeight);
    archive.Field("SitDownHeight", SitDownHeight);
    archive.Field("GetDownHeight", GetDownHeight);
    archive.Field("NormalHeight", NormalHeight);
    archive.Field("StandingHeight", StandingHeight);
    archive.Field("_capsuleCollider", _capsuleCollider);
    archive.Field("_camera", _camera);
    archive.Field("_cameraRotationY", _cameraRotationY);
}

void BodyTransformation::Awake()
{
    _playerMovementStateMachine = GetComponent<PlayerMovementStateMachine>();
    // PlayLanding and PlayResetHeight return to _compensatedNormalHeight, not to NormalHeight, so
    // changing NormalHeight alone does not move where they end.
    _currentHeight = 0.48f;
    _compensatedNormalHeight = 0.48f;
}

void BodyTransformation::Start()
{
    SitDownHeight = 0.3f;
    GetDownHeight = 0.4f;
    NormalHeight = 0.48f;
    StandingHeight = 0.6f;
}

void BodyTransformation::OnDestroy()
{
    for (const Engine::Sequence& sequence : _sequences)
        if (sequence.IsActive())
            sequence.Kill();
    _sequences.clear();
}

void BodyTransformation::Update()
{
    Engine::CapsuleCollider* capsule = _capsuleCollider.Get();
    if (capsule == nullptr)
        return;
    // Only real changes are written: each write rebuilds the capsule's shape.
    if (capsule->GetHeight() != _currentHeight)
        capsule->SetHeight(_currentHeight);
    // The centre sits half a height below the origin, so the capsule's top stays put and only its
    // lower end moves. At height 0.48 the centre is -0.24 and the capsule spans 0 to -0.48.
    _colliderCenterOffset = -0.5f * _currentHeight;
    const Engine::Vector3 centre = capsule->GetCenter();
    if (centre.y != _colliderCenterOffset)
        capsule->SetCenter(Engine::Vector3(centre.x, _colliderCenterOffset, centre.z));

    const Engine::Vector3 own = GetTransform().GetLocalEulerAngles();
    float pitch = own.x;
    if (const Engine::Transform* camera = _camera.Get())
    {
        // Euler angles here run from 0 to 360, so a camera raised by 30 degrees reads 330. With
        // own.x at 0 the pitch becomes -330, the same turn as +30, which opposes the camera.
        // Looking down by 20 reads 20 and leaves own.x as it is.
        const float cameraPitch = camera->GetLocalEulerAngles().x;
        if (cameraPitch > 90.0f) // the camera looks up
            pitch = own.x - cameraPitch;
    }
    const Engine::Quaternion rotation = Engine::Euler(pitch, own.y, own.z);
    if (capsule->GetTransform().GetLocalRotation() != rotation)
        capsule->GetTransform().SetLocalRotation(rotation);
}

Engine::Tween BodyTransformation::HeightTween(float to, float seconds)
{
    // The tween holds a Ref instead of a bare this, so if the component goes first the getter
    // yields 0 and the setter does nothing.
    Engine::Ref<BodyTransformation> self = this;
    return GetRuntime().Tweens().To([self] { return self.Get() != nullptr ? self.Get()->_currentHeight : 0.0f; },
                                    [self](float height)
                                    {
                                        if (BodyTransformation* body = self.Get())
                                            body->_currentHeight = height;
                                    },
                                    to, seconds);
}

void BodyTransformation::Track(Engine::Sequence sequence)
{
    // Finished sequences are dropped on each new one, which keeps the list from growing with every
    // landing.
    std::erase_if(_sequences, [](const Engine::Sequence& s) { return !s.IsActive(); });
    _sequences.push_back(sequence);
}

void BodyTransformation::PlayLanding(float downHeight, float timeForFirstChange, float timeForSecondChange)
{
    Engine::Ref<BodyTransformation> self = this;
    Engine::Sequence sequence = GetRuntime().Tweens().CreateSequence();
    _isCanBalance = false;
    // Appended steps run one after another: with 0.3, 0.1 s and 0.2 s the body sinks to 0.3 in 0.1
    // s, rises to 0.48 in 0.2 s, and balancing is allowed again after 0.3 s.
    sequence.Append(HeightTween(downHeight, timeForFirstChange));
    sequence.Append(HeightTween(_compensatedNormalHeight, timeForSecondChange));
    sequence.AppendCallback(
        [self]
        {
            if (BodyTransformation* body = self.Get())
                body->_isCanBalance = true;
        });
    Track(sequence);
}

void BodyTransformation::PlayChangeHeight(float newHeight, float timeForChange)
{
    Engine::Ref<BodyTransformation> self = this;
    Engine::Sequence sequence = GetRuntime().Tweens().CreateSequence();
    _isCanBalance = false;
    sequence.Append(HeightTween(newHeight, timeForChange));
    sequence.AppendCallback(
        [self]
        {
            if (BodyTransformation* body = self.Get())
                body->_isCanBalance = true;
        });
    Track(sequence);
}

void BodyTransformation::PlayResetHeight(float timeForChange)
{
    PlayChangeHeight(_compensatedNormalHeight, timeForChange);
}

void BodyTransformation::TryBalanceBody()
{
    if (!_isCanBalance || _currentHeight == NormalHeight)
        return;
    // The step is per call, not per second, so the speed depends on the caller: going from 0.3 to
    // 0.48 takes about 180 calls.
    _currentHeight += _currentHeight < NormalHeight ? 0.001f : -0.001f;
}
