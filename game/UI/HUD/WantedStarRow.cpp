/*
 * Draws the wanted level it is given and keeps none of its own. Awake loads the two star pictures
 * and records each star's scale; Redraw then sets pictures and may start a punch, while the blink
 * and the text fade run as separate tweens. _stars, _punches and _baseScales share one index, so
 * Awake must run before a punch can be drawn.
 */
#include "UI/HUD/WantedStarRow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Image.h"

BIRDTOWN_REGISTER_COMPONENT(WantedStarRow)

namespace
{
void SetAlpha(Engine::Graphic& graphic, float alpha)
{
    // The colour is set as a whole, so it is read first to keep red, green and blue.
    Engine::Color color = graphic.GetColor();
    color.a = alpha;
    graphic.SetColor(color);
}
} // namespace

void WantedStarRow::Serialize(Engine::Archive& archive)
{
    archive.Field("_stars", _stars);
    archive.Field("_wantedStarActive", _wantedStarActive);
    archive.Field("_wantedStarInactive", _wantedStarInactive);
    archive.Field("_wantedText", _wantedText);
    archive.Field("_detectionIcon", _detectionIcon);
    archive.Field("_openEyeSprite", _openEyeSprite);
    archive.Field("_closedEyeSprite", _closedEyeSprite);
    archive.Field("scale", _scale);
    archive.Field("duration", _duration);
    archive.Field("vibrato", _vibrato);
    archive.Field("elasticity", _elasticity);
}

std::shared_ptr<Engine::Sprite> WantedStarRow::LoadSprite(const Engine::AssetPath& path)
{
    // An empty path gives no sprite and does not ask the UI system.
    if (path.Empty())
        return nullptr;
    return Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(path.Path);
}

void WantedStarRow::Awake()
{
    _activeSprite = LoadSprite(_wantedStarActive);
    _inactiveSprite = LoadSprite(_wantedStarInactive);
    _punches.assign(_stars.size(), Engine::Tween{});
    _baseScales.clear();
    // A missing image still takes an entry, with scale 1, so that the later indices stay aligned
    // with the stars.
    for (const Engine::Ref<Engine::Image>& star : _stars)
        _baseScales.push_back(star ? star->GetTransform().GetLocalScale() : Engine::Vector3{1.0f, 1.0f, 1.0f});
}

void WantedStarRow::OnDestroy()
{
    // The tweens write through raw pointers to images and transforms, so they are stopped with the
    // row. The links to the life tokens cover an image that goes earlier.
    for (Engine::Tween& punch : _punches)
        punch.Kill();
    _blink.Kill();
    _textFade.Kill();
}

Engine::Image* WantedStarRow::StarImage(int index) const
{
    if (index < 0 || index >= ImageCount())
        return nullptr;
    return _stars[static_cast<size_t>(index)].Get();
}

bool WantedStarRow::IsStarFilled(int index) const
{
    Engine::Image* image = StarImage(index);
    // Filled means that the image shows the very sprite object loaded in Awake. Without such a
    // sprite no star counts as filled.
    return image != nullptr && image->IsEnabled() && _activeSprite != nullptr &&
           const_cast<Engine::Image*>(image)->GetSprite() == _activeSprite;
}

bool WantedStarRow::IsPunching(int index) const
{
    return index >= 0 && index < static_cast<int>(_punches.size()) && _punches[static_cast<size_t>(index)].IsPlaying();
}

void WantedStarRow::Redraw(int stars, int roundedLevel)
{
    if (stars <= 0)
    {
        for (const Engine::Ref<Engine::Image>& star : _stars)
            if (Engine::Image* image = star.Get())
                image->SetEnabled(false);
        return;
    }
    for (int i = 0; i < ImageCount(); ++i)
    {
        Engine::Image* image = StarImage(i);
        if (image == nullptr)
            continue;
        image->SetEnabled(true);
        // A blink can leave a star part-way faded, so each redraw starts from full alpha.
        SetAlpha(*image, 1.0f);
        image->SetSprite(i < stars ? _activeSprite : _inactiveSprite);
    }
    // With 3 stars and level 2 the star at index 1 punches. With 3 stars and level 3 none does,
    // and level 0 would give index -1.
    if (roundedLevel < 1 || roundedLevel >= stars)
        return;
    const int index = roundedLevel - 1;
    Engine::Image* image = StarImage(index);
    if (image == nullptr || static_cast<size_t>(index) >= _punches.size())
        return;
    Engine::Transform& transform = image->GetTransform();
    Engine::Tween& punch = _punches[static_cast<size_t>(index)];
    punch.Kill();
    // A killed punch leaves the star part-way; every punch starts from the authored scale.
    transform.SetLocalScale(_baseScales[static_cast<size_t>(index)]);
    punch = GetRuntime()
                .Tweens()
                .Punch([&transform] { return transform.GetLocalScale(); },
                       [&transform](Engine::Vector3 s) { transform.SetLocalScale(s); }, _scale, _duration, _vibrato,
                       _elasticity)
                .SetTarget(&transform)
                .SetLink(image->LifeToken());
}

void WantedStarRow::StartBlink(int stars)
{
    if (stars <= 0 || _blink.IsActive())
        return;
    // Clamped to the images there are: 6 stars on 5 images blink the one at index 4. With no
    // images the index is -1 and StarImage returns null.
    Engine::Image* top = StarImage(std::min(stars, ImageCount()) - 1);
    if (top == nullptr)
        return;
    // Kept for StopBlink, which must restore this star even if the number of stars has changed
    // since.
    _blinkingIndex = std::min(stars, ImageCount()) - 1;
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Tween fade = tweens.ToAlpha([top] { return top->GetColor(); }, [top](Engine::Color c) { top->SetColor(c); },
                                        BlinkAlpha, BlinkDuration);
    SetAlpha(*top, 1.0f);
    _blink = tweens.CreateSequence();
    // The -1 repeats until killed and Yoyo plays every second loop backwards, so one full dim and
    // return takes 2 x 0.5 = 1 second.
    _blink.Append(fade).SetLoops(-1, Engine::LoopType::Yoyo).SetLink(top->LifeToken());
}

void WantedStarRow::StopBlink()
{
    if (!_blink.IsActive())
        return;
    _blink.Kill();
    // Killing stops the fade wherever it stands, so the alpha is put back by hand.
    if (Engine::Image* top = StarImage(_blinkingIndex))
        SetAlpha(*top, 1.0f);
    _blinkingIndex = -1;
}

void WantedStarRow::FadeOutText()
{
    // An earlier fade ends first, so two tweens do not write the same colour.
    _textFade.Kill();
    Engine::Graphic* text = _wantedText.Get();
    if (text == nullptr)
        return;
    _textFade = GetRuntime()
                    .Tweens()
                    .ToAlpha([text] { return text->GetColor(); }, [text](Engine::Color c) { text->SetColor(c); }, 0.0f,
                             TextFadeDuration)
                    .SetLink(text->LifeToken());
}

void WantedStarRow::ShowEye(bool hidden)
{
    // Recorded before the icon is looked up, so EyeShowsHidden reports the last request even
    // without an icon or sprite.
    _eyeHidden = hidden;
    // If no sprite comes back, the icon keeps its present picture.
    if (Engine::Image* icon = _detectionIcon.Get())
        if (std::shared_ptr<Engine::Sprite> sprite = LoadSprite(hidden ? _closedEyeSprite : _openEyeSprite))
            icon->SetSprite(std::move(sprite));
}
