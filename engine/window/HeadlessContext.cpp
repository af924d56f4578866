/*
 * Opens an OpenGL ES context through EGL with no window or surface and registers it with
 * GraphicsDevice. Open goes from display to config, context and making it current, and takes a
 * generation number last. Close undoes whatever was reached, so it also cleans up after an Open
 * that failed halfway and may be called more than once.
 */
#include "engine/window/HeadlessContext.h"

#include "engine/render/GraphicsDevice.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <fmt/format.h>

namespace Engine
{

// Each field keeps its empty value until Open reaches its step; Generation 0 stands for a context
// GraphicsDevice has not been told of.
struct HeadlessContext::State
{
    EGLDisplay Display = EGL_NO_DISPLAY;
    EGLContext Context = EGL_NO_CONTEXT;
    uint64_t Generation = 0;
};

HeadlessContext::HeadlessContext() : _state(std::make_unique<State>()) {}

HeadlessContext::~HeadlessContext()
{
    Close();
}

bool HeadlessContext::Open(std::string& error)
{
    if (IsOpen())
        return true;
    GraphicsDevice::RequestThreadedDriver();
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // The platform is a client extension, asked of EGL_NO_DISPLAY before any display exists. A
    // null string means EGL cannot list client extensions.
    if (clientExtensions == nullptr || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return false;
    }
    _state->Display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (_state->Display == EGL_NO_DISPLAY || eglInitialize(_state->Display, &major, &minor) != EGL_TRUE)
    {
        error = fmt::format("EGL surfaceless display failed (0x{:x})", eglGetError());
        // A display that failed to initialise is forgotten, so a later Close makes no EGL calls on
        // it.
        _state->Display = EGL_NO_DISPLAY;
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    eglChooseConfig(_state->Display, configAttributes, &config, 1, &configCount);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2, EGL_NONE};
    // Mesa accepts a context without a config; use it when no config matches.
    _state->Context = eglCreateContext(_state->Display, configCount > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                       contextAttributes);
    if (_state->Context == EGL_NO_CONTEXT)
    {
        error = fmt::format("no OpenGL ES 3.2 context (0x{:x})", eglGetError());
        Close();
        return false;
    }
    if (eglMakeCurrent(_state->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, _state->Context) != EGL_TRUE)
    {
        error = fmt::format("the surfaceless context cannot be made current (0x{:x})", eglGetError());
        Close();
        return false;
    }
    _state->Generation = GraphicsDevice::ContextCreated();
    return true;
}

bool HeadlessContext::IsOpen() const
{
    return _state->Context != EGL_NO_CONTEXT && _state->Generation != 0;
}

void HeadlessContext::Close()
{
    if (_state->Generation != 0)
    {
        // Waits for the commands still running, while the context is there to run them, before
        // GraphicsDevice hears that it ends.
        glFinish();
        GraphicsDevice::ContextDestroyed(_state->Generation);
        _state->Generation = 0;
    }
    if (_state->Display != EGL_NO_DISPLAY)
    {
        // EGL puts off destroying a context that is still current, so it is released from the
        // thread first.
        eglMakeCurrent(_state->Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_state->Context != EGL_NO_CONTEXT)
            eglDestroyContext(_state->Display, _state->Context);
        // The display is shared by the process; terminating it would end other contexts too.
    }
    _state->Context = EGL_NO_CONTEXT;
    _state->Display = EGL_NO_DISPLAY;
}

} // namespace Engine
