/*
 * Translates SDL events into changes of one InputState and updates the registered action assets
 * from it once per frame. ProcessSdlEvent calls the Inject methods, which tests or other code can
 * call directly. Each press or release changes the state first and then queues an edge with a copy
 * of the state, while motion only adds to the current state. UpdateActions replays those copies in
 * order and finishes with the current state, and a second loop step clears the motion at the end
 * of the frame. Finger events do not wait for this: they are raised at once from the touch
 * methods.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/MainThread.h"

#include <SDL.h>

#include <algorithm>

namespace Engine
{

namespace
{
// SDL numbers the letters, 1 to 9 and F1 to F12 in unbroken runs, so each name comes from an
// offset: F10 is 9 past F1 and gives "f10". Zero comes after 9 in SDL's order and needs its own
// case. An empty result means the key has no name here, and the event is dropped.
std::string KeyName(SDL_Scancode code)
{
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return std::string(1, static_cast<char>('a' + (code - SDL_SCANCODE_A)));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return std::string(1, static_cast<char>('1' + (code - SDL_SCANCODE_1)));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    {
        // Built in two steps: GCC 12 warns falsely about `"f" + std::to_string(...)`.
        std::string name = std::to_string(1 + (code - SDL_SCANCODE_F1));
        name.insert(name.begin(), 'f');
        return name;
    }
    switch (code)
    {
    case SDL_SCANCODE_0:
        return "0";
    case SDL_SCANCODE_SPACE:
        return "space";
    case SDL_SCANCODE_RETURN:
        return "enter";
    case SDL_SCANCODE_ESCAPE:
        return "escape";
    case SDL_SCANCODE_TAB:
        return "tab";
    case SDL_SCANCODE_BACKSPACE:
        return "backspace";
    case SDL_SCANCODE_DELETE:
        return "delete";
    case SDL_SCANCODE_LSHIFT:
        return "leftshift";
    case SDL_SCANCODE_RSHIFT:
        return "rightshift";
    case SDL_SCANCODE_LCTRL:
        return "leftctrl";
    case SDL_SCANCODE_RCTRL:
        return "rightctrl";
    case SDL_SCANCODE_LALT:
        return "leftalt";
    case SDL_SCANCODE_RALT:
        return "rightalt";
    case SDL_SCANCODE_UP:
        return "uparrow";
    case SDL_SCANCODE_DOWN:
        return "downarrow";
    case SDL_SCANCODE_LEFT:
        return "leftarrow";
    case SDL_SCANCODE_RIGHT:
        return "rightarrow";
    case SDL_SCANCODE_GRAVE:
        return "backquote";
    case SDL_SCANCODE_MINUS:
        return "minus";
    case SDL_SCANCODE_EQUALS:
        return "equals";
    default:
        return {};
    }
}

// SDL's letters stand for positions on the pad, so A is the south button. The results must match
// the names InputState knows, and null makes the caller ignore the button.
const char* GamepadButtonName(int button)
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_A:
        return "buttonsouth";
    case SDL_CONTROLLER_BUTTON_B:
        return "buttoneast";
    case SDL_CONTROLLER_BUTTON_X:
        return "buttonwest";
    case SDL_CONTROLLER_BUTTON_Y:
        return "buttonnorth";
    case SDL_CONTROLLER_BUTTON_START:
        return "start";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "select";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "leftshoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "rightshoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "dpad/up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "dpad/down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "dpad/left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "dpad/right";
    default:
        return nullptr;
    }
}
} // namespace

InputSystem::InputSystem(Runtime& runtime) : _runtime(runtime)
{
    // Both steps capture this, so they must not outlive the object; the destructor removes them,
    // which requires the runtime to be still alive then.
    _updateStep = runtime.Loop().AddStep(
        FrameStage::Input, -100, [this] { UpdateActions(); }, "Input.Actions");
    // Motion is per frame: cleared once everything of the frame has read it.
    _clearStep = runtime.Loop().AddStep(
        FrameStage::EndOfFrame, 1000, [this] { _state.BeginFrame(); }, "Input.Clear");
}

InputSystem::~InputSystem()
{
    _runtime.Loop().RemoveStep(_updateStep);
    _runtime.Loop().RemoveStep(_clearStep);
}

void InputSystem::AddAsset(InputActionAsset& asset)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // An asset listed twice would be updated twice in each pass. Only the pointer is kept, so the
    // asset must be removed before it is destroyed.
    if (std::find(_assets.begin(), _assets.end(), &asset) == _assets.end())
        _assets.push_back(&asset);
}

void InputSystem::RemoveAsset(InputActionAsset& asset)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    std::erase(_assets, &asset);
}

void InputSystem::UpdateActions()
{
    int64_t frame = _runtime.GetTime().FrameCount();
    // Taken out first, so input injected by a handler during the update goes into a fresh queue
    // for the next frame instead of changing the list being walked.
    std::vector<PendingEdge> edges = std::move(_pendingEdges);
    // A moved-from vector is valid but its content is unspecified; clearing makes it surely empty.
    _pendingEdges.clear();
    _state.Edges.clear();
    for (const PendingEdge& pending : edges)
        _state.Edges.push_back(pending.Edge);
    // Handlers may add or remove assets while this runs. The copy keeps the loop valid, and the
    // lookup below skips an asset removed meanwhile without touching it. One added meanwhile is
    // first updated in the next frame.
    std::vector<InputActionAsset*> assets = _assets;
    auto update = [&](const InputState& state)
    {
        for (InputActionAsset* asset : assets)
            if (std::find(_assets.begin(), _assets.end(), asset) != _assets.end())
                asset->Update(state, frame);
    };
    // A press released before this frame still presses and releases the actions, in order.
    for (const PendingEdge& pending : edges)
        update(pending.After);
    // Brings in motion since the last edge, and is the only pass in a frame without edges.
    update(_state);
}

// Call it after the state has been changed: the copy taken here is what the actions see as the
// result of the edge.
void InputSystem::QueueEdge(InputEdge edge)
{
    // Each entry holds a copy of the state: a loop that stopped running must not grow it without end.
    constexpr size_t kMaxPendingEdges = 256;
    // When the queue is full, the oldest edge is given up and the newest kept.
    if (_pendingEdges.size() >= kMaxPendingEdges)
        _pendingEdges.erase(_pendingEdges.begin());
    PendingEdge& pending = _pendingEdges.emplace_back(PendingEdge{std::move(edge), _state});
    pending.After.Edges.clear();
}

void InputSystem::InjectKey(std::string_view key, bool down)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // SDL repeats the key-down event while a key is held; these repeats end here, so one press
    // makes one edge.
    if (_state.Key(key) == down)
        return;
    _state.SetKey(key, down);
    QueueEdge({InputEdge::Device::Keyboard, InputState::Lower(key), 0, down, Vector2(0.0f)});
}

void InputSystem::SetMouseActsAsFinger(bool enabled)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (enabled == _mouseActsAsFinger)
        return;
    // A press in progress ends in the form it began in, so no finger or button is left held.
    if (_mouseActsAsFinger && FingerIndex(MouseFingerId) >= 0)
        InjectTouchUp(MouseFingerId, _state.MousePosition);
    else if (!_mouseActsAsFinger && _state.MouseButtons[0])
        InjectMouseButton(0, false);
    // Changed last on purpose: while it is still false, the release above reaches the real left
    // button instead of being turned into a finger lift.
    _mouseActsAsFinger = enabled;
}

void InputSystem::InjectMouseMove(const Vector2& position)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    const bool moved = position != _state.MousePosition;
    // Adds up over the frame: x going from 100 to 104 to 110 leaves a delta of 10. The old
    // position is needed here, so it is overwritten afterwards.
    _state.MouseDelta += position - _state.MousePosition;
    _state.MousePosition = position;
    // A press or release repeats the position first; only real motion moves the finger.
    if (_mouseActsAsFinger && moved && FingerIndex(MouseFingerId) >= 0)
        InjectTouchMove(MouseFingerId, position);
}

void InputSystem::InjectMouseButton(int button, bool down)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // In this mode the left button exists only as a finger: MouseButtons[0] is not set and no
    // mouse edge is queued. The other buttons work as usual.
    if (_mouseActsAsFinger && button == 0)
    {
        if (down)
            InjectTouchDown(MouseFingerId, _state.MousePosition);
        else
            InjectTouchUp(MouseFingerId, _state.MousePosition);
        return;
    }
    // The range checks must come before the array access. A button already in the wanted state
    // queues nothing.
    if (button < 0 || button >= static_cast<int>(_state.MouseButtons.size()) || _state.MouseButtons[button] == down)
        return;
    _state.MouseButtons[button] = down;
    QueueEdge({InputEdge::Device::Mouse, {}, button, down, _state.MousePosition});
}

// The result is a slot in Touches, valid only until a finger lifts: with fingers 7 and 9 in slots
// 0 and 1, lifting 7 moves 9 to slot 0.
int InputSystem::FingerIndex(int64_t fingerId) const
{
    for (size_t i = 0; i < _state.Touches.size(); ++i)
        if (_state.Touches[i].FingerId == fingerId)
            return static_cast<int>(i);
    return -1;
}

void InputSystem::InjectTouchDown(int64_t fingerId, const Vector2& position)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (FingerIndex(fingerId) >= 0)
        return;
    _state.Touches.push_back({fingerId, position, Vector2(0.0f)});
    QueueEdge({InputEdge::Device::Touch, {}, fingerId, true, position});
    // The flag controls only the finger events; the touch state and the edges are kept either way.
    if (_touchEnabled)
        OnFingerDown.Invoke(Finger{static_cast<int>(_state.Touches.size()) - 1, position});
}

void InputSystem::InjectTouchMove(int64_t fingerId, const Vector2& position)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    int index = FingerIndex(fingerId);
    if (index < 0)
        return;
    TouchPoint& touch = _state.Touches[index];
    // Uses the previous position, so it must run before the position is replaced.
    touch.Delta += position - touch.Position;
    touch.Position = position;
    if (_touchEnabled)
        OnFingerMove.Invoke(Finger{index, position});
}

void InputSystem::InjectTouchUp(int64_t fingerId, const Vector2& position)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    int index = FingerIndex(fingerId);
    if (index < 0)
        return;
    // Raised while the finger is still in its slot, so handlers can look it up by the given index.
    // The edge is queued after the erase, so its copy shows the finger gone.
    if (_touchEnabled)
        OnFingerUp.Invoke(Finger{index, position});
    _state.Touches.erase(_state.Touches.begin() + index);
    QueueEdge({InputEdge::Device::Touch, {}, fingerId, false, position});
}

void InputSystem::InjectGamepadButton(std::string_view button, bool down)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    std::string name = InputState::Lower(button);
    // Creates the entry as false when it is missing, so releasing a button that was never pressed
    // changes nothing and queues no edge.
    bool& held = _state.GamepadButtons[name];
    if (held == down)
        return;
    held = down;
    QueueEdge({InputEdge::Device::Gamepad, std::move(name), 0, down, Vector2(0.0f)});
}

// Stick values queue no edge, so a move made and undone between two updates, with no press or
// release in between, is not seen by the actions.
void InputSystem::InjectGamepadStick(bool left, const Vector2& value)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    (left ? _state.LeftStick : _state.RightStick) = value;
}

void InputSystem::ProcessSdlEvent(const void* sdlEvent, int windowWidth, int windowHeight)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    // SDL counts y downwards from the top, while the state counts upwards from the bottom: in a
    // window 600 high, 590 becomes 10.
    auto flipY = [&](float y) { return static_cast<float>(windowHeight) - y; };
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        std::string name = KeyName(e.key.keysym.scancode);
        if (!name.empty())
            InjectKey(name, e.type == SDL_KEYDOWN);
        break;
    }
    case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events under this id. They are skipped because the
        // finger events below already carry them.
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            InjectMouseMove(Vector2(static_cast<float>(e.motion.x), flipY(static_cast<float>(e.motion.y))));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID)
        {
            // The press happens where the event says, even if no motion came before it.
            InjectMouseMove(Vector2(static_cast<float>(e.button.x), flipY(static_cast<float>(e.button.y))));
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_MOUSEWHEEL:
        InjectScroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        // Finger coordinates come as fractions of the window: (0.25, 0.25) in an 800 by 600 window
        // is (200, 150) from the top, stored as (200, 450).
        Vector2 position(e.tfinger.x * static_cast<float>(windowWidth),
                         flipY(e.tfinger.y * static_cast<float>(windowHeight)));
        if (e.type == SDL_FINGERDOWN)
            InjectTouchDown(e.tfinger.fingerId, position);
        else if (e.type == SDL_FINGERMOTION)
            InjectTouchMove(e.tfinger.fingerId, position);
        else
            InjectTouchUp(e.tfinger.fingerId, position);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const char* name = GamepadButtonName(e.cbutton.button))
            InjectGamepadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION:
    {
        // SDL axes are signed 16-bit numbers, so full deflection of 32767 becomes 1. Triggers run
        // from 0 to 1.
        float value = static_cast<float>(e.caxis.value) / 32767.0f;
        switch (e.caxis.axis)
        {
        case SDL_CONTROLLER_AXIS_LEFTX:
            _state.LeftStick.x = value;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL's stick y is positive downwards; the sign is turned so that up is positive, as
            // with the flipped pointer positions.
            _state.LeftStick.y = -value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            _state.RightStick.x = value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            _state.RightStick.y = -value;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            _state.LeftTrigger = value;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            _state.RightTrigger = value;
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

} // namespace Engine
