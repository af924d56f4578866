#include "UI/HUD/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"

BIRDTOWN_REGISTER_COMPONENT(Billboard)

void Billboard::Awake()
{
    _canvas = GetGameObject().GetComponent<Engine::Canvas>();
    _camera = Engine::Camera::Main(GetRuntime());
    if (_canvas && _camera)
        _canvas->SetWorldCamera(_camera.Get());
}

void Billboard::LateUpdate()
{
    if (Engine::Camera* camera = _camera.Get())
        GetTransform().SetRotation(camera->GetTransform().GetRotation());
}
