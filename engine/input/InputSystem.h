#pragma once
// The engine's input: keeps the device state from SDL events (or from tests' injected events),
// updates the registered action assets once per frame at the Input stage, and raises per-finger
// touch events. Deltas (mouse motion, scroll, touch motion) cover one frame. Presses and releases
// are queued with the devices as they were just after each: the action update steps through them in
// order before reading the state now, and they are the frame's InputState::Edges for the UI.
// A runtime subsystem; main thread only.

#include "engine/core/Event.h"
#include "engine/core/MainThread.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputState.h"
#include "engine/runtime/Runtime.h"

#include <vector>

namespace Engine
{

struct Finger
{
    // The slot of the touch among the fingers down, from 0.
    int Index = 0;
    // Screen position in pixels, origin bottom left.
    Vector2 ScreenPosition{0.0f};
};

class InputSystem final : public IRuntimeSubsystem
{
public:
    explicit InputSystem(Runtime& runtime);
    ~InputSystem() override;

    InputState& State() { return _state; }
    const InputState& State() const { return _state; }

    // Actions of these assets update every frame; the caller keeps the asset alive until removed.
    void AddAsset(InputActionAsset& asset);
    void RemoveAsset(InputActionAsset& asset);

    // On a desktop the left mouse button plays as one finger: its press, motion while held and release
    // become a touch of MouseFingerId (finger 0 when no other finger is down), and the left button itself
    // then reads as up. Other buttons, the position and scrolling stay the mouse's. Off by default.
    static constexpr int64_t MouseFingerId = -2;
    void SetMouseActsAsFinger(bool enabled);
    bool MouseActsAsFinger() const { return _mouseActsAsFinger; }

    // Per-finger events are raised only while touch support is enabled.
    void EnableTouchSupport() { _touchEnabled = true; }
    void DisableTouchSupport() { _touchEnabled = false; }
    Event<const Finger&> OnFingerDown;
    Event<const Finger&> OnFingerMove;
    Event<const Finger&> OnFingerUp;

    // Event injection (tests and the SDL translation use the same calls). Positions in pixels.
    void InjectKey(std::string_view key, bool down);
    void InjectMouseMove(const Vector2& position);
    void InjectMouseButton(int button, bool down);
    void InjectScroll(const Vector2& scroll)
    {
        BIRDTOWN_ASSERT_MAIN_THREAD();
        _state.MouseScroll += scroll;
    }
    void InjectTouchDown(int64_t fingerId, const Vector2& position);
    void InjectTouchMove(int64_t fingerId, const Vector2& position);
    void InjectTouchUp(int64_t fingerId, const Vector2& position);
    void InjectGamepadButton(std::string_view button, bool down);
    void InjectGamepadStick(bool left, const Vector2& value);

    // Translates one SDL event (an SDL_Event*); the window forwards its events here.
    void ProcessSdlEvent(const void* sdlEvent, int windowWidth, int windowHeight);

private:
    // A press or release not yet seen by an input stage, and the devices just after it.
    struct PendingEdge
    {
        InputEdge Edge;
        InputState After;
    };

    void UpdateActions();
    void QueueEdge(InputEdge edge);
    int FingerIndex(int64_t fingerId) const;

    Runtime& _runtime;
    InputState _state;
    std::vector<InputActionAsset*> _assets;
    std::vector<PendingEdge> _pendingEdges;
    bool _touchEnabled = false;
    bool _mouseActsAsFinger = false;
    FrameStepHandle _updateStep;
    FrameStepHandle _clearStep;
};

} // namespace Engine
