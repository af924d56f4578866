/*
 * Answers each query from SDL's own keyboard and mouse state, so no input is stored here and the
 * answers change as SDL's events are pumped. Each query first makes sure SDL's video subsystem
 * runs, and gives false or a zero vector if not. Mouse values are turned from SDL's y-down into
 * y-up.
 */
#include "engine/window/DesktopInput.h"

#include <SDL.h>

namespace Engine
{

namespace
{
// A value outside the enum ends as SDL_SCANCODE_UNKNOWN, which is 0 and which IsKeyDown reads as
// not pressed.
SDL_Scancode ToScancode(KeyCode key)
{
    switch (key)
    {
    case KeyCode::W:
        return SDL_SCANCODE_W;
    case KeyCode::A:
        return SDL_SCANCODE_A;
    case KeyCode::S:
        return SDL_SCANCODE_S;
    case KeyCode::D:
        return SDL_SCANCODE_D;
    case KeyCode::Q:
        return SDL_SCANCODE_Q;
    case KeyCode::E:
        return SDL_SCANCODE_E;
    case KeyCode::Space:
        return SDL_SCANCODE_SPACE;
    case KeyCode::LeftShift:
        return SDL_SCANCODE_LSHIFT;
    case KeyCode::LeftControl:
        return SDL_SCANCODE_LCTRL;
    case KeyCode::UpArrow:
        return SDL_SCANCODE_UP;
    case KeyCode::DownArrow:
        return SDL_SCANCODE_DOWN;
    case KeyCode::LeftArrow:
        return SDL_SCANCODE_LEFT;
    case KeyCode::RightArrow:
        return SDL_SCANCODE_RIGHT;
    case KeyCode::Escape:
        return SDL_SCANCODE_ESCAPE;
    }
    return SDL_SCANCODE_UNKNOWN;
}
} // namespace

bool DesktopInput::IsAvailable()
{
    // An open window is not enough: false as well while another program has the keyboard focus.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetKeyboardFocus() != nullptr;
}

bool DesktopInput::IsKeyDown(KeyCode key)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    int code = static_cast<int>(ToScancode(key));
    return state != nullptr && code > 0 && code < count && state[code] != 0;
}

bool DesktopInput::IsMouseButtonDown(MouseButton button)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    Uint32 mask = button == MouseButton::Left    ? SDL_BUTTON_LMASK
                  : button == MouseButton::Right ? SDL_BUTTON_RMASK
                                                 : SDL_BUTTON_MMASK;
    return (buttons & mask) != 0;
}

Vector2 DesktopInput::MousePosition()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return {};
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    int h = 0;
    if (SDL_Window* focus = SDL_GetMouseFocus())
        SDL_GetWindowSize(focus, nullptr, &h);
    // SDL counts y down from the top: in a window 720 high, y = 700 gives 20. With no window under
    // the mouse, h stays 0.
    return {static_cast<float>(x), static_cast<float>(h - y)};
}

Vector2 DesktopInput::MouseDelta()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return {};
    int dx = 0;
    int dy = 0;
    // SDL keeps one running sum and this call empties it, so a second caller in the same frame
    // gets just the motion since the first.
    SDL_GetRelativeMouseState(&dx, &dy);
    return {static_cast<float>(dx), static_cast<float>(-dy)};
}

} // namespace Engine
