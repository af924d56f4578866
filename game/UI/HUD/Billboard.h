#pragma once
// Keeps a world-space canvas (a name tag, a marker) parallel to the screen by copying the main camera's
// rotation late in every frame; the camera also becomes the canvas's event camera. Main thread only.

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
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::Camera> _camera;
};
