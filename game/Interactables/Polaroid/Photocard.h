#pragma once
// A loose photo card: a small pickup the paw holds by its grip, showing the photo it was handed out with. The
// cards live in PhotocardObjectPool and are reused in turn. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <memory>

namespace Engine
{
class MeshRenderer;
class Texture;
} // namespace Engine
class GripBase;

class Photocard final : public Engine::Behaviour
{
public:
    void Serialize(Engine::Archive& archive) override;

    // Shows `texture` on the card's own material instance; the card then holds the texture.
    void SetupPhoto(std::shared_ptr<Engine::Texture> texture);
    GripBase* Grip() const { return _grip.Get(); }
    Engine::MeshRenderer* Renderer() const { return _renderer.Get(); }

private:
    Engine::Ref<Engine::MeshRenderer> _renderer;
    Engine::Ref<GripBase> _grip;
};
