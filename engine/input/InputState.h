#pragma once
// What the input devices read right now: keyboard keys, mouse, touch fingers and a gamepad.
// Controls are named by paths such as "<Keyboard>/w", "<Mouse>/delta", "<Mouse>/leftButton",
// "<Gamepad>/leftStick", "<Gamepad>/buttonSouth", "<Touchscreen>/primaryTouch/position".
// Filled by the InputSystem from SDL events or by tests; main thread only. Besides what is held now, it
// lists the frame's presses and releases in order, so a press and release within one frame both count.

#include "engine/math/Vector.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{

struct TouchPoint
{
    // Stable for the life of a touch; the slot it sits in is its index.
    int64_t FingerId = 0;
    Vector2 Position{0.0f};
    Vector2 Delta{0.0f};
};

// One press or release of a key, a button or a finger.
struct InputEdge
{
    enum class Device
    {
        Keyboard,
        Mouse,
        Gamepad,
        Touch,
    };
    Device Source = Device::Mouse;
    // Key or gamepad button name (lower case).
    std::string Name;
    // Mouse button index (0 left, 1 right, 2 middle) or finger id.
    int64_t Id = 0;
    bool Down = false;
    // Where the mouse or the finger was at that moment, in pixels.
    Vector2 Position{0.0f};
};

class InputState
{
public:
    // Keys by their control name ("w", "space", "leftShift", "upArrow", "escape", "f1", ...).
    void SetKey(std::string_view key, bool down);
    bool Key(std::string_view key) const;

    Vector2 MousePosition{0.0f};
    // Motion since the start of the frame, in pixels.
    Vector2 MouseDelta{0.0f};
    Vector2 MouseScroll{0.0f};
    std::array<bool, 3> MouseButtons{}; // left, right, middle

    std::unordered_map<std::string, bool> GamepadButtons;
    Vector2 LeftStick{0.0f};
    Vector2 RightStick{0.0f};
    float LeftTrigger = 0.0f;
    float RightTrigger = 0.0f;

    std::vector<TouchPoint> Touches;

    // This frame's presses and releases, oldest first; set by the InputSystem at the input stage.
    std::vector<InputEdge> Edges;

    // A control's value: 0/1 for buttons, the axis for sticks' components. False for unknown paths.
    bool ReadFloat(std::string_view path, float& value) const;
    bool ReadVector2(std::string_view path, Vector2& value) const;
    // Whether a path names a control this engine knows (checked when action assets load).
    static bool IsKnownPath(std::string_view path);

    // Paths and key names compare without case, as the action assets write them freely.
    static std::string Lower(std::string_view text);

    // Clears the per-frame motion (mouse delta, scroll, touch deltas) and edges.
    void BeginFrame();

private:
    std::unordered_map<std::string, bool> _keys;
};

} // namespace Engine
