#pragma once
// Draws the UI's draw lists with the renderer: after every camera drew the scene, the root canvases
// go on the screen image in sorting order (alpha blended, no depth, masks as scissors). A runtime
// subsystem added after the RenderSystem; main thread with the GL context current.

#include "engine/runtime/Runtime.h"

#include <memory>
#include <vector>

namespace Engine
{

class Camera;
class Canvas;
class UiDrawList;
class RenderContext;
class RenderSystem;
class UiSystem;

// It also keeps the UiSystem's screen size equal to the renderer's screen, gives world-space
// canvases without a camera the main camera, and uploads UI textures (sprites, font atlases) when
// their pixels change.
class UiRenderer final : public IRuntimeSubsystem
{
public:
    UiRenderer(Runtime& runtime, RenderSystem& renderer, UiSystem& ui);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Adds one to the runtime (with the UiSystem if missing); null without a RenderSystem.
    static UiRenderer* Attach(Runtime& runtime);

    // Draw calls of the last frame's UI.
    int LastDrawCalls() const { return _lastDrawCalls; }

private:
    struct Gpu;
    void SyncScreen();
    void Draw(RenderContext& context);

    Runtime& _runtime;
    RenderSystem& _renderer;
    UiSystem& _ui;
    std::unique_ptr<Gpu> _gpu;
    FrameStepHandle _syncStep;
    ScopedConnection _drawConnection;
    int _lastDrawCalls = 0;
    // Kept between frames so the screen sync and the draw reuse their storage.
    std::vector<Canvas*> _roots;
    std::vector<const UiDrawList*> _lists;
};

} // namespace Engine
