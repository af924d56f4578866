#pragma once
// Keyboard and mouse state read straight from SDL, for engine-side tools (the free-look camera)
// until the input layer with action maps takes over. Everything reads "not pressed" when no
// window is open (headless runs). Main thread only, after the window pumped its events.

#include "engine/math/Vector.h"

namespace Engine
{

enum class KeyCode
{
    W,
    A,
    S,
    D,
    Q,
    E,
    Space,
    LeftShift,
    LeftControl,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Escape,
};

enum class MouseButton
{
    Left,
    Right,
    Middle,
};

class DesktopInput
{
public:
    DesktopInput() = delete;

    static bool IsAvailable();
    static bool IsKeyDown(KeyCode key);
    static bool IsMouseButtonDown(MouseButton button);
    // Pixels from the window's lower-left corner.
    static Vector2 MousePosition();
    // Pixels the mouse moved since the previous call (y up).
    static Vector2 MouseDelta();
};

} // namespace Engine
