#pragma once
// The game window: an SDL2 window with an OpenGL ES 3.2 context, and the pump of window
// events (close, focus). It is the renderer's surface: frames are copied onto its back buffer
// and presented. Open() fails with a message when no display can be opened. Main thread only.

#include "engine/render/IRenderSurface.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine
{

struct WindowEvents
{
    bool QuitRequested = false;
    bool FocusChanged = false;
    bool HasFocus = true;
};

class Window : public IRenderSurface
{
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Returns false and fills `error` when the window or its GL ES 3.2 context cannot be made.
    bool Open(const std::string& title, int width, int height, std::string& error);
    bool IsOpen() const override;
    // `forward` receives every SDL event (as a const SDL_Event*), for the input system.
    WindowEvents PollEvents(const std::function<void(const void*)>& forward = {});
    void SwapBuffers() override;
    // Refreshes per swap (0: no vertical sync); kept until the next call.
    void SetSwapInterval(int interval);
    // Clears the back buffer to `r, g, b` and presents it (the frame before any renderer draws).
    void ClearAndPresent(float r, float g, float b);
    int Width() const override;
    int Height() const override;
    // The native SDL window, for the renderer and input (opaque to game code).
    void* NativeHandle() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Engine
