/*
 * Opens an SDL window with an OpenGL ES context, registers the context with GraphicsDevice, and
 * then serves as the surface frames are presented on. Open fills the state step by step and
 * returns at the first failure, leaving what it made for the destructor to release. Once open, a
 * frame pumps events with PollEvents and ends in SwapBuffers. The size queries, the swap and the
 * swap interval do nothing harmful before the window exists: they test the handles first.
 */
#include "engine/window/Window.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace Engine
{

// Each member records one step of Open, which tells the destructor what there is to undo.
struct Window::State
{
    SDL_Window* Handle = nullptr;
    SDL_GLContext Context = nullptr;
    uint64_t Generation = 0;
    bool VideoStarted = false;
};

Window::Window() : _state(std::make_unique<State>()) {}

Window::~Window()
{
    // Runs against the order of Open: GraphicsDevice hears first, while the GL context still
    // exists, and the context goes before its window.
    if (_state->Generation != 0)
        GraphicsDevice::ContextDestroyed(_state->Generation);
    if (_state->Context != nullptr)
        SDL_GL_DeleteContext(_state->Context);
    if (_state->Handle != nullptr)
        SDL_DestroyWindow(_state->Handle);
    if (_state->VideoStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const std::string& title, int width, int height, std::string& error)
{
    GraphicsDevice::RequestThreadedDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    // SDL counts subsystem starts, so this start is paired with one SDL_QuitSubSystem in the
    // destructor, also when a later step of Open fails.
    _state->VideoStarted = true;
    // Without a display SDL falls back to drivers that show nothing; say so unless asked for.
    std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && (driver == "offscreen" || driver == "dummy"))
    {
        error = "no display found";
        return false;
    }
    // SDL reads these attributes while creating the window and the context; set later, they would
    // not reach this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    _state->Handle = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (_state->Handle == nullptr)
    {
        error = SDL_GetError();
        return false;
    }
    _state->Context = SDL_GL_CreateContext(_state->Handle);
    if (_state->Context == nullptr)
    {
        error = std::string("no OpenGL ES 3.2 context: ") + SDL_GetError();
        return false;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just made current. The 1 matches
    // FramePacer's starting count.
    SDL_GL_SetSwapInterval(1);
    _state->Generation = GraphicsDevice::ContextCreated();
    return true;
}

void Window::SetSwapInterval(int interval)
{
    if (IsOpen() && SDL_GL_SetSwapInterval(interval) != 0)
        Log::Warning("[Window] The swap interval {} was refused: {}", interval, SDL_GetError());
}

bool Window::IsOpen() const
{
    return _state->Handle != nullptr && _state->Context != nullptr;
}

WindowEvents Window::PollEvents(const std::function<void(const void*)>& forward)
{
    WindowEvents events;
    SDL_Event event;
    // Empties the queue, so several events fold into one result: focus lost and then gained leaves
    // HasFocus true. Without FocusChanged, HasFocus is just its default and says nothing.
    while (SDL_PollEvent(&event) != 0)
    {
        if (forward)
            forward(&event);
        if (event.type == SDL_QUIT)
            events.QuitRequested = true;
        else if (event.type == SDL_WINDOWEVENT)
        {
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            {
                events.FocusChanged = true;
                events.HasFocus = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            }
            else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                events.QuitRequested = true;
        }
    }
    return events;
}

void Window::SwapBuffers()
{
    if (IsOpen())
        SDL_GL_SwapWindow(_state->Handle);
}

void Window::ClearAndPresent(float r, float g, float b)
{
    if (!IsOpen())
        return;
    glViewport(0, 0, Width(), Height());
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SwapBuffers();
}

// Pixels of the drawable, which on a high-density display can be more than the width given to
// Open; 0 while there is no window.
int Window::Width() const
{
    int w = 0;
    int h = 0;
    if (_state->Handle != nullptr)
        SDL_GL_GetDrawableSize(_state->Handle, &w, &h);
    return w;
}

int Window::Height() const
{
    int w = 0;
    int h = 0;
    if (_state->Handle != nullptr)
        SDL_GL_GetDrawableSize(_state->Handle, &w, &h);
    return h;
}

void* Window::NativeHandle() const
{
    return _state->Handle;
}

} // namespace Engine
