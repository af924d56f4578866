/*
 * Plays one number as a chain of tweens: SetVisual pops it up, MoveAnimation shrinks and moves it,
 * and OnAnimationEnd reports the landing and hides it. The object's active flag doubles as the
 * busy mark that ComboView checks before reusing it. With the default durations a number lands 2 s
 * after SetVisual: 0.5 s growing, 1 s waiting, 0.5 s flying.
 */
#include "UI/HUD/ComboPointView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

#include <fmt/format.h>

BIRDTOWN_REGISTER_COMPONENT(ComboPointView)

void ComboPointView::Serialize(Engine::Archive& archive)
{
    archive.Field("points", points);
    archive.Field("icon", icon);
    archive.Field("scaleDuration", scaleDuration);
    archive.Field("moveDuration", moveDuration);
    archive.Field("delay", delay);
}

void ComboPointView::Awake()
{
    // Remembered because each flight ends at local zero; SetVisual puts the number back here.
    _startPosition = GetTransform().GetLocalPosition();
    GetGameObject().SetActive(false);
}

void ComboPointView::OnDestroy()
{
    // The tween callbacks hold this and a plain reference to the transform, so they must not
    // outlive the component.
    _tween.Kill();
    _scaleTween.Kill();
}

void ComboPointView::SetVisual(int point, const std::string& sprite)
{
    _tween.Kill();
    _scaleTween.Kill();
    Engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(_startPosition);
    transform.SetLocalScale(Engine::Vector3(0.0f));
    GetGameObject().SetActive(true);
    if (Engine::Text* text = points.Get())
        text->SetText(fmt::format("{}", point));
    // An empty path or a sprite that fails to load leaves the previous icon in place.
    if (Engine::Image* image = icon.Get(); image != nullptr && !sprite.empty())
        if (auto loaded = Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(sprite))
            image->SetSprite(std::move(loaded));
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    _tween = tweens.To([&transform] { return transform.GetLocalScale(); },
                       [&transform](Engine::Vector3 scale) { transform.SetLocalScale(scale); }, Engine::Vector3(1.0f),
                       scaleDuration);
    _tween.OnComplete([this] { MoveAnimation(); });
}

void ComboPointView::MoveAnimation()
{
    Engine::Transform& transform = GetTransform();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    // Shrinking and moving start together after the same delay. Only the move tween reports the
    // end, so a scaleDuration longer than moveDuration would hide the number before it has fully
    // shrunk.
    _scaleTween = tweens.To([&transform] { return transform.GetLocalScale(); },
                            [&transform](Engine::Vector3 scale) { transform.SetLocalScale(scale); },
                            Engine::Vector3(0.0f), scaleDuration);
    _scaleTween.SetDelay(delay);
    _tween = tweens.To([&transform] { return transform.GetLocalPosition(); },
                       [&transform](Engine::Vector3 position) { transform.SetLocalPosition(position); },
                       Engine::Vector3(0.0f), moveDuration);
    _tween.SetDelay(delay).OnComplete([this] { OnAnimationEnd(); });
}

void ComboPointView::OnAnimationEnd()
{
    // Listeners run while the object is still active, so it still counts as busy to them.
    OnAnimationComplete.Invoke();
    GetGameObject().SetActive(false);
}
