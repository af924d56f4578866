#pragma once
// A press-and-drag surface of the HUD owned by the pointer that pressed it: it raises Pressed when a press
// starts, UnPressed when that press ends over it, tints an optional image while pressed or hovered, and
// gives the holding pointer's viewport movement of the last frame. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/events/IBeginDragHandler.h"
#include "engine/ui/events/IDragHandler.h"
#include "engine/ui/events/IEndDragHandler.h"
#include "engine/ui/events/IPointerDownHandler.h"
#include "engine/ui/events/IPointerEnterHandler.h"
#include "engine/ui/events/IPointerExitHandler.h"
#include "engine/ui/events/IPointerUpHandler.h"

namespace Engine
{
class Image;
}

class PanelButton final : public Engine::Behaviour,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerEnterHandler,
                          public Engine::IPointerExitHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler
{
public:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    bool HaveColorImage() const { return _colorImage.Get() != nullptr; }
    // Viewport units (0..1 across the screen) moved by the holding pointer during the last frame.
    const Engine::Vector2& DragValue() const { return _dragValue; }
    bool IsPressed() const { return _isPressed; }

    Engine::Event<Engine::PointerEventData&> Pressed;
    Engine::Event<Engine::PointerEventData&> UnPressed;

private:
    Engine::Vector2 Viewport(const Engine::Vector2& screen) const;
    void Tint(const Engine::Color& color);

    Engine::Ref<Engine::Image> _colorImage;
    Engine::Color _pressedColor{0.8f, 0.8f, 0.8f, 1.0f};
    bool _isPressed = false;
    bool _isOverButton = false;
    Engine::Vector2 _lastSavedDragPosition{0.0f};
    Engine::Vector2 _newPositionFromDrag{0.0f};
    int _activePointerId = 0;
    Engine::Color _defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Vector2 _dragValue{0.0f};
};
