/*
 * Button events start a tween, and the tween writes the glow weight into a property block shared
 * by the renderers. The current weight is read back from the first renderer, so no separate copy
 * of it is kept. SetTexture puts a picture into the same block, which is why a fade to 0 clears
 * the block only when it holds no picture. Disabling drops the subscriptions and fades out.
 */
#include "Sockets/HandRay/MonitorGlow.h"

#include "Player/LocomotionSystem/RayButton.h"
#include "Sockets/HandRay/ButtonRayUI.h"

#include "engine/core/Log.h"
#include "engine/render/assets/Shader.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

namespace Velmora::VR
{

BIRDTOWN_REGISTER_COMPONENT(MonitorGlow)

namespace
{
int GlowWeightId()
{
    static const int id = Engine::Shader::PropertyToID("_GlowWeight");
    return id;
}
int BaseMapId()
{
    static const int id = Engine::Shader::PropertyToID("_BaseMap");
    return id;
}
} // namespace

void MonitorGlow::Serialize(Engine::Archive& archive)
{
    archive.Field("_renderers", _renderers);
    archive.Field("_button", _button);
    archive.Field("_label", _label);
    archive.Field("_duration", _duration);
}

void MonitorGlow::OnEnable()
{
    // The two button types share no event interface here, so each cast picks its own pair of
    // events; both pairs end in the same two handlers.
    if (auto* button = dynamic_cast<RayButton*>(_button.Get()))
    {
        _hovered = button->Hovered.Subscribe([this] { OnHover(); });
        _unhovered = button->Unhovered.Subscribe([this] { OnUnhover(); });
    }
    else if (auto* pointed = dynamic_cast<ButtonRayUI*>(_button.Get()))
    {
        _hovered = pointed->OnHover.Subscribe([this] { OnHover(); });
        _unhovered = pointed->OnUnhover.Subscribe([this] { OnUnhover(); });
    }
    else if (_button.Get() != nullptr)
        Engine::Log::Error("[MonitorGlow] {}: its button is neither a RayButton nor a ButtonRayUI",
                           GetGameObject().GetName());
    OnUnhover(); // starts dark
}

void MonitorGlow::OnDisable()
{
    _hovered.Reset();
    _unhovered.Reset();
    OnUnhover();
}

void MonitorGlow::OnDestroy()
{
    // The fade calls back into this component; it must not outlive it (a scene unloaded mid-fade).
    if (_tweener.IsActive())
        _tweener.Kill();
}

void MonitorGlow::OnHover()
{
    if (Engine::GameObject* label = _label.Get())
        label->SetActive(true);
    ChangeGlowValue(1.0f);
}

// The label goes off at once, while the glow takes _duration to fade.
void MonitorGlow::OnUnhover()
{
    if (Engine::GameObject* label = _label.Get())
        label->SetActive(false);
    ChangeGlowValue(0.0f);
}

float MonitorGlow::GlowWeight() const
{
    // Without a first renderer there is nothing to read, and a renderer whose block lacks the
    // weight counts as dark, which matches the cleared block left by a finished fade.
    if (_renderers.empty() || _renderers.front().Get() == nullptr)
        return 0.0f;
    Engine::MaterialPropertyBlock block;
    _renderers.front().Get()->GetPropertyBlock(block);
    return block.HasProperty(GlowWeightId()) ? block.GetFloat(GlowWeightId()) : 0.0f;
}

void MonitorGlow::ChangeGlowValue(float targetValue)
{
    // The running fade is stopped first, or two tweens would write different weights in turn.
    if (_tweener.IsActive())
        _tweener.Kill();
    const float from = GlowWeight();
    // The full duration applies whatever the distance: a hover left at weight 0.4 fades from 0.4
    // to 0 in the default 0.3 s, the same time as from 1 to 0.
    _tweener = GetRuntime().Tweens().Value(from, targetValue, _duration, [this](float value) { OnGlowUpdate(value); });
}

void MonitorGlow::OnGlowUpdate(float value)
{
    // Dark with no picture of its own, a screen needs no block: it draws (instanced) with its plain material,
    // whose glow weight is 0 already.
    if (value == 0.0f && !_mpb.HasProperty(BaseMapId()))
    {
        _mpb.Clear();
        for (Engine::Ref<Engine::Renderer>& renderer : _renderers)
            if (Engine::Renderer* target = renderer.Get())
                target->SetPropertyBlock(_mpb);
        return;
    }
    // This branch also takes 0 when a picture is set, since clearing the block would remove the
    // picture.
    _mpb.SetFloat(GlowWeightId(), value);
    for (Engine::Ref<Engine::Renderer>& renderer : _renderers)
        if (Engine::Renderer* target = renderer.Get())
            target->SetPropertyBlock(_mpb);
}

void MonitorGlow::SetTexture(std::shared_ptr<Engine::Texture> texture)
{
    // The block is first refreshed from the first renderer, so the write below keeps the
    // properties it already has, such as a glow weight in mid-fade.
    if (!_renderers.empty() && _renderers.front().Get() != nullptr)
        _renderers.front().Get()->GetPropertyBlock(_mpb);
    _mpb.SetTexture(BaseMapId(), std::move(texture));
    for (Engine::Ref<Engine::Renderer>& renderer : _renderers)
        if (Engine::Renderer* target = renderer.Get())
            target->SetPropertyBlock(_mpb);
}

} // namespace Velmora::VR
