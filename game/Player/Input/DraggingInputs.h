#pragma once
// Turns one finger dragged over the free part of the screen into per-frame camera steps (screen pixels) for
// the input facade, and a tap on a world button into a press of that button. Touches that begin over the HUD
// are left to the HUD. A scene component bound by DraggingInstaller; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/events/RaycastResult.h"

#include <vector>

namespace Engine
{
class Camera;
struct Finger;
} // namespace Engine

class IWorldButton;

class DraggingInputs final : public Engine::Behaviour
{
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    // True when a UI element on a layer of UILayermask lies under the screen position.
    bool PositionOverUI(const Engine::Vector2& screenPosition);
    static bool LayerMaskContainsLayer(int mask, int layer) { return (mask | (1 << (layer & 31))) == mask; }
    // The world button under a screen position, or null.
    IWorldButton* WorldButtonAt(const Engine::Vector2& screenPosition) const;

    bool IsTracking() const { return _clicked; }

    // The tracked finger's step since the previous frame, in screen pixels.
    Engine::Event<Engine::Vector2> OnDrag;
    Engine::Event<> OnDragStop;

private:
    void FingerDown(const Engine::Finger& finger);
    void FingerMove(const Engine::Finger& finger);
    void FingerUp(const Engine::Finger& finger);

    int _uiLayermask = ~0;
    int _buttonLayer = 0;
    std::vector<Engine::RaycastResult> _positionOverUIResults;
    bool _clicked = false;
    int _touchId = -1;
    Engine::Vector2 _lastPosition{0.0f};
    Engine::Vector2 _currentPosition{0.0f};
    bool _onButton = false;
    // The button the tracked touch began on: only that one may be pressed by the release.
    IWorldButton* _pressedButton = nullptr;
    Engine::Ref<Engine::Component> _pressedButtonComponent;
    Engine::Ref<Engine::Camera> _camera;
    Engine::ScopedConnection _downConnection;
    Engine::ScopedConnection _moveConnection;
    Engine::ScopedConnection _upConnection;
    bool _subscribed = false;
};
