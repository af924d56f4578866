#pragma once
// A screen that lights up while a ray hovers its button: the glow weight of its renderers fades up on hover and
// back down on unhover, and a label shows while it glows. The button is the paw ray's RayButton or a pointer's
// ButtonRayUI, whichever the scene links. On the monitor; main thread, driven by the button's events and the
// tween service.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/assets/MaterialPropertyBlock.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace Engine
{
class Renderer;
class Texture;
} // namespace Engine

namespace Velmora::VR
{

class MonitorGlow final : public Engine::Behaviour
{
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(Engine::Archive& archive) override;

    void OnHover();
    void OnUnhover();
    // Fades from the weight the first renderer shows now, so a fade can turn back midway.
    void ChangeGlowValue(float targetValue);
    void OnGlowUpdate(float value);
    void SetTexture(std::shared_ptr<Engine::Texture> texture);
    // The weight the first renderer shows.
    float GlowWeight() const;

private:
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
    // A RayButton or a ButtonRayUI.
    Engine::Ref<Engine::Behaviour> _button;
    Engine::Ref<Engine::GameObject> _label;
    float _duration = 0.3f;
    Engine::MaterialPropertyBlock _mpb;
    Engine::Tween _tweener;
    Engine::ScopedConnection _hovered;
    Engine::ScopedConnection _unhovered;
};

} // namespace Velmora::VR
