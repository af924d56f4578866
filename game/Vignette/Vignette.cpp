/*
 * Lowers one visibility value over time and derives the quad's colour, width and texture placement
 * from it. Start can hold the value at 1 for a delay before DelayedFadeOut releases it. Update
 * then does the fading and passes the result to UpdateMaterial; setters take effect there too.
 */
#include "Vignette/Vignette.h"

#include "AdsService/GamePointAnalytics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/Renderer.h"
#include "engine/serialization/Archive.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(Vignette)

void Vignette::Serialize(Engine::Archive& archive)
{
    archive.Field("_fadeOutOnStart", _fadeOutOnStart);
    archive.Field("_startDelay", _startDelay);
    archive.Field("_renderer", _renderer);
    archive.Field("_color", _color);
    archive.Field("_visibility", _visibility);
    archive.Field("_lerpSpeed", _lerpSpeed);
    archive.Field("_useAlpha", _useAlpha);
    archive.Field("_useTiling", _useTiling);
    archive.Field("_startOffset", _startOffset);
    archive.Field("_endOffset", _endOffset);
    archive.Field("_startScale", _startScale);
    archive.Field("_endScale", _endScale);
    archive.Field("_useScale", _useScale);
    archive.Field("_minMaxXScale", _minMaxXScale);
}

void Vignette::Start()
{
    if (!_fadeOutOnStart)
        return;
    // Fading is blocked until the delay ends, and any serialized visibility is replaced by full.
    _canFadeOut = false;
    _visibility = 1.0f;
    _startRoutine = StartRoutine(DelayedFadeOut());
}

Engine::Routine Vignette::DelayedFadeOut()
{
    co_await Engine::WaitForSeconds(_startDelay);
    _canFadeOut = true;
}

void Vignette::Update()
{
    Engine::Renderer* renderer = _renderer.Get();
    if (renderer != nullptr)
        renderer->SetEnabled(_visibility > 0.0f);
    // At rest nothing more runs, which also keeps the event below to one per fade. A visibility
    // set to 0 from outside stops here, without event or material update.
    if (_visibility <= 0.0f)
        return;
    float v = _visibility;
    if (_canFadeOut)
        v -= GetWorld().GetTime().DeltaTime() * _lerpSpeed;
    _visibility = std::clamp(v, 0.0f, 1.0f);
    // This frame still writes the zero state to the material; the renderer goes off in the next
    // Update.
    if (_visibility == 0.0f)
        GamePointAnalytics::Send("VignetteFadeOut");
    UpdateMaterial();
}

void Vignette::UpdateMaterial()
{
    Engine::Renderer* renderer = _renderer.Get();
    const float t = std::clamp(_visibility, 0.0f, 1.0f);
    std::shared_ptr<Engine::Material> material = renderer != nullptr ? renderer->SharedMaterial() : nullptr;
    if (_useAlpha && material != nullptr)
        material->SetColor("_Color", Engine::Color(_color.r, _color.g, _color.b, _visibility));
    if (_useScale)
    {
        Engine::Transform& transform = GetTransform();
        Engine::Vector3 scale = transform.GetLocalScale();
        // Only x changes; y and z are written back as read. With a range of 0.3 to 0.5, visibility
        // 0.5 gives 0.4.
        scale.x = _minMaxXScale.x + (_minMaxXScale.y - _minMaxXScale.x) * t;
        transform.SetLocalScale(scale);
    }
    if (_useTiling && material != nullptr)
    {
        material->SetTextureOffset("_BaseMap", _startOffset + (_endOffset - _startOffset) * t);
        material->SetTextureScale("_BaseMap", _startScale + (_endScale - _startScale) * t);
    }
}
