/*
 * Tracks one pointer from press to release and turns its drag events into a per-frame movement.
 * The pointer handlers keep the press, hover and tint state, while the drag handlers only record
 * the latest viewport position. Update then takes the difference from the position it saved a
 * frame earlier.
 */
#include "UI/HUD/PanelButton.h"

#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/widgets/Image.h"

BIRDTOWN_REGISTER_COMPONENT(PanelButton)

void PanelButton::Serialize(Engine::Archive& archive)
{
    archive.Field("_colorImage", _colorImage);
    archive.Field("_pressedColor", _pressedColor);
}

void PanelButton::Awake()
{
    // The image's own colour is remembered before any tint, as the one to return to.
    if (Engine::Image* image = _colorImage.Get())
        _defaultColor = image->GetColor();
}

void PanelButton::Tint(const Engine::Color& color)
{
    if (Engine::Image* image = _colorImage.Get())
        image->SetColor(color);
}

Engine::Vector2 PanelButton::Viewport(const Engine::Vector2& screen) const
{
    if (Engine::Camera* camera = Engine::Camera::Main(GetRuntime()))
    {
        const Engine::Vector3 v = camera->ScreenToViewportPoint(Engine::Vector3(screen, 0.0f));
        return {v.x, v.y};
    }
    // Without a camera the screen is the UI's.
    const Engine::Vector2 size = Engine::UiSystem::Ensure(GetRuntime()).GetScreenSize();
    // At a screen width of 1920, x = 480 gives 0.25.
    return {screen.x / size.x, screen.y / size.y};
}

void PanelButton::OnPointerDown(Engine::PointerEventData& eventData)
{
    // The button belongs to the finger that pressed it.
    if (_isPressed)
        return;
    _isPressed = true;
    _isOverButton = true;
    _activePointerId = eventData.PointerId;
    // The state is set before the event, so listeners already see IsPressed as true.
    Pressed.Invoke(eventData);
    GetTransform().SetLocalScale(Engine::Vector3(0.9f));
    Tint(_pressedColor);
}

void PanelButton::OnPointerEnter(Engine::PointerEventData& /*eventData*/)
{
    _isOverButton = true;
    Tint(_pressedColor);
}

void PanelButton::OnPointerExit(Engine::PointerEventData& /*eventData*/)
{
    // Leaving does not end the press: a finger that slides back before lifting still raises
    // UnPressed.
    _isOverButton = false;
    Tint(_defaultColor);
}

void PanelButton::OnPointerUp(Engine::PointerEventData& eventData)
{
    if (eventData.PointerId != _activePointerId)
        return;
    if (_isPressed && _isOverButton)
        UnPressed.Invoke(eventData);
    _isPressed = false;
    _isOverButton = false;
    GetTransform().SetLocalScale(Engine::Vector3(1.0f));
    Tint(_defaultColor);
}

void PanelButton::OnBeginDrag(Engine::PointerEventData& eventData)
{
    if (eventData.PointerId != _activePointerId)
        return;
    // Making both positions equal gives the next Update a zero difference, so a new drag does not
    // jump from where the last one ended.
    _dragValue = {0.0f, 0.0f};
    _newPositionFromDrag = Viewport(eventData.Position);
    _lastSavedDragPosition = _newPositionFromDrag;
}

void PanelButton::OnEndDrag(Engine::PointerEventData& eventData)
{
    // Ending a drag needs the same reset, which discards movement not yet read.
    OnBeginDrag(eventData);
}

void PanelButton::OnDrag(Engine::PointerEventData& eventData)
{
    if (eventData.PointerId == _activePointerId)
        _newPositionFromDrag = Viewport(eventData.Position);
}

void PanelButton::Update()
{
    // Several drag events in one frame add up: 0.50 to 0.52 to 0.55 gives 0.05. A still finger
    // gives zero on the next frame.
    _dragValue = _newPositionFromDrag - _lastSavedDragPosition;
    _lastSavedDragPosition = _newPositionFromDrag;
}

void PanelButton::OnDisable()
{
    _isPressed = false;
}
