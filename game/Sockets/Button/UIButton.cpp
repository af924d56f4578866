/*
 * Trigger callbacks record which collider is pushing the cap and how far, and Update turns that
 * into the cap's position and the press. The two sides share _touchProgress: OnTriggerStay sets it
 * while a front touch lasts, and otherwise Update animates it up when forced or down when
 * released. A press goes out through Press, which a bridge made in OnEnable passes on to OnPress.
 * Awake must see the cap at rest, because positions are computed from the place stored there.
 */
#include "Sockets/Button/UIButton.h"

#include "GameSystems/AudioManager/AudioManager.h"
#include "Sockets/Button/UICollider.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

#include <cmath>

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(UIButton)

void UIButton::Construct(Velmora::Audio::AudioManager* audioManager)
{
    _audioManager = audioManager;
}

void UIButton::Serialize(Engine::Archive& archive)
{
    archive.Field("_pressSound", _pressSound);
    archive.Field("touchDirection", _touchDirection);
    archive.Field("_travelDistance", _travelDistance);
    archive.Field("_animationSpeed", _animationSpeed);
    archive.Field("_activationThreshold", _activationThreshold);
    archive.Field("_deactivationThreshold", _deactivationThreshold);
    archive.Field("_forcePressed", _forcePressed);
    archive.Field("_inactive", _inactive);
    archive.Field("_pressToggles", _pressToggles);
}

void UIButton::Awake()
{
    RecalculatePositions();
    // Made once and kept while the button is disabled, unlike the bridge that feeds OnPress.
    _toggleConnection = OnPress.Subscribe(
        [this]
        {
            for (Engine::Ref<Engine::GameObject>& toggle : _pressToggles)
                if (Engine::GameObject* target = toggle.Get())
                    target->SetActive(!target->ActiveSelf());
        });
}

void UIButton::OnEnable()
{
    // The bridge is dropped on disable, so it is made again on every enable: a button switched off and on
    // again still reaches its scene listeners.
    _pressBridge = Press.Subscribe([this](UIButton&) { OnPress.Invoke(); });
}

void UIButton::OnDisable()
{
    // The touch is forgotten but the progress is kept, so on enable the cap springs back from
    // where it stopped. If it is still past the threshold then, it counts as down without raising
    // a press.
    _touchColliderTransform = nullptr;
    _isTouchingFront = false;
    _isDown = false;
    _pressBridge.Reset();
}

Engine::Vector3 UIButton::LocalDirection() const
{
    // Only the sign of the travel matters here; callers apply its size with abs. A travel of -0.01
    // with direction (0, 0, 1) gives (0, 0, -1).
    return _travelDistance > 0.0f ? _touchDirection : -_touchDirection;
}

Engine::Vector3 UIButton::WorldDirection() const
{
    return GetTransform().GetRotation() * LocalDirection();
}

void UIButton::RecalculatePositions()
{
    // Takes the cap's current place as its rest, so calling this while the cap is pushed in would
    // shift the whole travel. Parent space lets the rest place follow a moving parent.
    const Engine::Transform& transform = GetTransform();
    const Engine::Transform* parent = transform.GetParent();
    _localPositionFrom =
        parent != nullptr ? parent->InverseTransformPoint(transform.GetPosition()) : transform.GetPosition();
}

Engine::Vector3 UIButton::GetPositionFrom() const
{
    const Engine::Transform* parent = GetTransform().GetParent();
    return parent != nullptr ? parent->TransformPoint(_localPositionFrom) : _localPositionFrom;
}

void UIButton::GetPositions(Engine::Vector3& from, Engine::Vector3& to) const
{
    from = GetPositionFrom();
    to = from + WorldDirection() * std::abs(_travelDistance);
}

void UIButton::OnTriggerEnter(Engine::Collider& other)
{
    // The first accepted collider owns the touch, and others are ignored until it leaves.
    if (!IsActiveAndEnabled() || _touchColliderTransform.Get() != nullptr)
        return;
    const UICollider* marker = other.GetGameObject().GetComponent<UICollider>();
    if (marker == nullptr)
        return;
    // Measured along the press direction from the marker's previous position, so it tells which
    // side the collider came from: negative or zero is the front.
    const float d = Engine::Dot(marker->PreviousPosition() - GetTransform().GetPosition(), WorldDirection());
    if (d > 0.0f)
        return; // came through the back
    _isTouchingFront = true;
    _touchColliderTransform = &other.GetTransform();
    // Remembered so the cap starts moving from the point of contact without a jump. With the cap
    // at rest, an offset of -0.004 and a travel of 0.01, a marker at 0.001 gives 0.005 / 0.01 =
    // 0.5.
    _touchOffset = d;
}

void UIButton::OnTriggerStay(Engine::Collider& other)
{
    if (_forcePressed || _touchColliderTransform.Get() != &other.GetTransform())
        return;
    const UICollider* marker = other.GetGameObject().GetComponent<UICollider>();
    // After a press _isTouchingFront is false, so the cap stops following a collider that is still
    // inside. Zero travel is refused because the next step divides by it.
    if (marker == nullptr || !_isTouchingFront || _travelDistance == 0.0f)
        return;
    const float along = Engine::Dot(marker->PreviousPosition() - GetPositionFrom(), WorldDirection());
    _touchProgress = Engine::Mathf::Clamp01((along - _touchOffset) / std::abs(_travelDistance));
}

void UIButton::OnTriggerExit(Engine::Collider& other)
{
    // Only the owner's exit ends the touch; another collider leaving changes nothing.
    if (_touchColliderTransform.Get() != &other.GetTransform() ||
        other.GetGameObject().GetComponent<UICollider>() == nullptr)
        return;
    _touchColliderTransform = nullptr;
    _isTouchingFront = false;
}

void UIButton::Update()
{
    // Progress per frame: at speed 5 a 0.02 s frame gives 0.1, so the full stroke takes 0.2 s.
    const float step = _animationSpeed * GetRuntime().GetTime().DeltaTime();
    _inactiveProgress = Engine::Mathf::Clamp01(_inactiveProgress + (_inactive ? step : -step));
    // Read before the press code below clears _isTouchingFront, so it still describes this frame's
    // touch when the threshold is checked.
    const bool pressing = _touchColliderTransform.Get() != nullptr && _isTouchingFront;
    // A held touch falls through both branches and keeps the value OnTriggerStay set.
    if (_forcePressed)
        _touchProgress += step;
    else if (!pressing)
        _touchProgress -= step;
    _touchProgress = Engine::Mathf::Clamp01(_touchProgress);

    Engine::Vector3 from;
    Engine::Vector3 to;
    GetPositions(from, to);
    GetTransform().SetPosition(Engine::Lerp(from, to, _touchProgress));

    // Two thresholds prevent repeated presses at the edge: with 0.75 and 0.5, a progress of 0.6
    // leaves _isDown as it was.
    if (_isDown && _touchProgress < _deactivationThreshold)
    {
        _isDown = false;
    }
    else if (!_isDown && _touchProgress > _activationThreshold)
    {
        _isDown = true;
        // A cap driven down by _forcePressed becomes down without raising Press, so code that
        // holds a button does not trigger its listeners.
        if (pressing)
        {
            // The same collider has to leave and come in again for another press.
            _isTouchingFront = false;
            // An inactive button still moves and uses up the touch, but it stays silent.
            if (!_inactive)
                RaisePress();
        }
    }
}

void UIButton::RaisePress()
{
    // Listeners run before the sound, which is skipped when no sound or audio manager is set.
    Press.Invoke(*this);
    if (_pressSound && _audioManager != nullptr)
        _audioManager->PlaySound(_pressSound, GetTransform().GetPosition());
}

} // namespace Velmora::VR
