#pragma once
// Keeps a world-space canvas (a name tag, a marker) parallel to the screen by copying the main camera's
// rotation late in every frame; the camera also becomes the canvas's event camera. The canvas is switched off
// while any of it lies behind the camera's near plane, where the projection would draw it mirrored onto the
// screen (over the HUD's controls). Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Camera;
class Canvas;
} // namespace Engine

class Billboard final : public Engine::Behaviour
{
public:
    void Awake() override;
    void LateUpdate() override;

private:
    bool InFrontOf(const Engine::Camera& camera) const;

    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::Camera> _camera;
};
