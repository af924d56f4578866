#pragma once
// Where the renderer shows its frames: a surface with a default framebuffer on the current GL
// context (the game window). The renderer sizes its screen image to the surface, copies the
// image onto framebuffer 0 and asks the surface to present it. Main thread only.

namespace Engine
{

class IRenderSurface
{
public:
    virtual ~IRenderSurface() = default;
    // False until the surface and its context exist.
    virtual bool IsOpen() const = 0;
    // Drawable size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SwapBuffers() = 0;
};

} // namespace Engine
