/*
 * Follows one finger from touch down to lift. The finger events only record state, and Update
 * turns the change in position into one drag step per frame. A touch that begins on a world button
 * never drags; it can only end as a press of that button. _touchId is -1 while nothing is tracked,
 * and _clicked keeps a second finger out until the first lifts.
 */
#include "Player/Input/DraggingInputs.h"

#include "Player/Input/IWorldButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/EventSystem.h"

BIRDTOWN_REGISTER_COMPONENT(DraggingInputs)

void DraggingInputs::Serialize(Engine::Archive& archive)
{
    archive.Field("UILayermask", _uiLayermask);
    archive.Field("buttonLayer", _buttonLayer);
}

void DraggingInputs::Start()
{
    _camera = Engine::Camera::Main(GetRuntime());
    auto* input = GetRuntime().GetSubsystem<Engine::InputSystem>();
    if (input == nullptr)
        return;
    input->EnableTouchSupport();
    _downConnection = input->OnFingerDown.Subscribe([this](const Engine::Finger& f) { FingerDown(f); });
    _moveConnection = input->OnFingerMove.Subscribe([this](const Engine::Finger& f) { FingerMove(f); });
    _upConnection = input->OnFingerUp.Subscribe([this](const Engine::Finger& f) { FingerUp(f); });
    _subscribed = true;
}

void DraggingInputs::OnDestroy()
{
    auto* input = GetRuntime().GetSubsystem<Engine::InputSystem>();
    if (input == nullptr || !_subscribed)
        return;
    input->DisableTouchSupport();
    _downConnection.Reset();
    _moveConnection.Reset();
    _upConnection.Reset();
    _subscribed = false;
}

bool DraggingInputs::PositionOverUI(const Engine::Vector2& screenPosition)
{
    _positionOverUIResults.clear();
    Engine::UiSystem::Ensure(GetRuntime()).Events().RaycastAll(screenPosition, _positionOverUIResults);
    // Hits on other layers are skipped, not taken as an answer, so an element further down the
    // list can still count. Layer 5 passes a mask of 32 because 32 | (1 << 5) is still 32.
    for (const Engine::RaycastResult& result : _positionOverUIResults)
        if (Engine::GameObject* object = result.Object.Get();
            object != nullptr && LayerMaskContainsLayer(_uiLayermask, object->GetLayer()))
            return true;
    return false;
}

IWorldButton* DraggingInputs::WorldButtonAt(const Engine::Vector2& screenPosition) const
{
    Engine::Camera* camera = _camera.Get();
    if (camera == nullptr)
        return nullptr;
    const Engine::Ray ray = camera->ScreenPointToRay(Engine::Vector3(screenPosition, 0.0f));
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(*this, ray.origin, ray.direction, hit, Engine::Mathf::Infinity, {_buttonLayer}))
        return nullptr;
    Engine::Collider* collider = hit.collider.Get();
    return collider != nullptr ? collider->GetGameObject().GetComponent<IWorldButton>() : nullptr;
}

void DraggingInputs::FingerDown(const Engine::Finger& finger)
{
    const Engine::Vector2 p = finger.ScreenPosition;
    if (_clicked || PositionOverUI(p))
        return;
    _pressedButton = WorldButtonAt(p);
    // The release tests this reference before it calls through the raw pointer. A button that is
    // not a component gives null here and is never pressed.
    _pressedButtonComponent = dynamic_cast<Engine::Component*>(_pressedButton);
    _onButton = _pressedButton != nullptr;
    // Both positions start at the touch point, so the first step does not jump from where the last
    // touch ended.
    _lastPosition = p;
    _currentPosition = p;
    _clicked = true;
    _touchId = finger.Index;
}

void DraggingInputs::FingerMove(const Engine::Finger& finger)
{
    if (finger.Index == _touchId)
        _currentPosition = finger.ScreenPosition;
}

void DraggingInputs::Update()
{
    if (_touchId == -1 || _onButton)
        return;
    const Engine::Vector2 step = _currentPosition - _lastPosition;
    _lastPosition = _currentPosition;
    // Raised for a resting finger too: a move from x 100 to 112 gives 12, the next still frame
    // gives 0, and that zero stops the camera turning.
    OnDrag.Invoke(step);
}

void DraggingInputs::FingerUp(const Engine::Finger& finger)
{
    if (finger.Index != _touchId)
    {
        // Fingers are indexed by their slot among those down: one lifted before the tracked one moves the
        // tracked finger a slot down (the joystick's thumb lifting while the other finger looks around).
        if (_touchId > finger.Index)
            --_touchId;
        // With finger 1 tracked, lifting finger 0 makes it 0, and lifting finger 2 leaves it at 1.
        return;
    }
    if (_onButton)
    {
        // A release presses the button only when the touch began on that same button.
        IWorldButton* released = WorldButtonAt(finger.ScreenPosition);
        if (released != nullptr && released == _pressedButton && _pressedButtonComponent.Get() != nullptr)
            released->OnButtonPressTouch();
    }
    // The state is cleared before OnDragStop, so its listeners already see IsTracking as false.
    _onButton = false;
    _pressedButton = nullptr;
    _pressedButtonComponent = nullptr;
    _touchId = -1;
    _clicked = false;
    OnDragStop.Invoke();
}
