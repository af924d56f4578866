/*
 * Opens and closes a panel by scaling its canvas with tween sequences, and shows a timed message
 * by opening the panel and queueing a close. One sequence holds the scale animation and another
 * the countdown, so a new message can restart the count separately. The animation callbacks hold
 * references that they test, but the countdown captures the panel itself, so both sequences must
 * be killed when it is destroyed.
 */
#include "UI/HUD/InfoPanelHUD.h"

#include "GeneralTools/FollowService/FollowScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

BIRDTOWN_REGISTER_COMPONENT(InfoPanelHUD)

namespace
{
Engine::Tween ScaleTo(Engine::TweenManager& tweens, Engine::Ref<Engine::Transform> transform, float scale)
{
    // The reference is tested on every read and write, since the transform may go away while the
    // tween is running.
    return tweens.To([transform] { return transform.Get() ? transform->GetLocalScale() : Engine::Vector3(0.0f); },
                     [transform](Engine::Vector3 s)
                     {
                         if (Engine::Transform* t = transform.Get())
                             t->SetLocalScale(s);
                     },
                     Engine::Vector3(scale), 0.2f);
}
} // namespace

void InfoPanelHUD::Start()
{
    // Takes the normal closing path, so a canvas left open in the scene shrinks away and ends
    // inactive.
    CloseHUD();
}

void InfoPanelHUD::OnDestroy()
{
    _closeOpenSequence.Kill();
    _showMessageSequence.Kill();
}

void InfoPanelHUD::OpenHUD()
{
    // The flag follows the request, not the animation: it is already true while the panel is still
    // growing.
    IsOpened = true;
    // Completing an interrupted close runs its last callback now, which switches the canvas off.
    // The new sequence then switches it on again; were that callback to run later, it would hide
    // the opened panel.
    if (_closeOpenSequence.IsActive())
        _closeOpenSequence.Kill(true);
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Sequence sequence = tweens.CreateSequence();
    Engine::Ref<FollowScript> follow = _followScript;
    Engine::Ref<Engine::Transform> canvas = _canvasHUD;
    sequence.AppendCallback(
        [follow, canvas]
        {
            if (FollowScript* f = follow.Get())
                f->EnableRotationLerp();
            if (Engine::Transform* c = canvas.Get())
                c->GetGameObject().SetActive(true);
        });
    sequence.Append(ScaleTo(tweens, canvas, 1.0f));
    _closeOpenSequence = sequence;
}

void InfoPanelHUD::CloseHUD()
{
    IsOpened = false;
    // An interrupted opening is finished first, so the panel shrinks from full scale.
    if (_closeOpenSequence.IsActive())
        _closeOpenSequence.Kill(true);
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    Engine::Sequence sequence = tweens.CreateSequence();
    Engine::Ref<FollowScript> follow = _followScript;
    Engine::Ref<Engine::Transform> canvas = _canvasHUD;
    sequence.Append(ScaleTo(tweens, canvas, 0.0f));
    // Appended after the scaling, so the canvas stays active until it has shrunk to nothing.
    sequence.AppendCallback(
        [follow, canvas]
        {
            if (FollowScript* f = follow.Get())
                f->DisableRotationLerp();
            if (Engine::Transform* c = canvas.Get())
                c->GetGameObject().SetActive(false);
        });
    _closeOpenSequence = sequence;
}

void InfoPanelHUD::SetMessage(const std::string& message)
{
    if (Engine::Text* text = _messageText.Get())
        text->SetText(message);
}

void InfoPanelHUD::ShowMessage(const std::string& message, const Engine::AssetPath& icon)
{
    // A running message is stopped where it is: its pending close never runs.
    _showMessageSequence.Kill();
    OpenHUD();
    if (Engine::ParticleSystem* shine = _shineParticleSystem.Get())
        shine->Play(true);
    SetMessage(message);
    // The given icon wins over the base icon; if both are empty, the image keeps the sprite it
    // had.
    const Engine::AssetPath& shown = icon.Empty() ? _baseIcon : icon;
    if (Engine::Image* image = _messageIcon.Get(); image != nullptr && !shown.Empty())
        image->SetSprite(Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(shown.Path));
    Engine::Sequence sequence = GetRuntime().Tweens().CreateSequence();
    // The count starts along with the opening animation, so of 4 seconds about 3.8 are spent at
    // full size.
    sequence.AppendInterval(_timeForShowMessage);
    sequence.AppendCallback([this] { CloseHUD(); });
    _showMessageSequence = sequence;
}

void InfoPanelHUD::Serialize(Engine::Archive& archive)
{
    archive.Field("_followScript", _followScript);
    archive.Field("_messageText", _messageText);
    archive.Field("_messageIcon", _messageIcon);
    archive.Field("_canvasHUD", _canvasHUD);
    archive.Field("_shineParticleSystem", _shineParticleSystem);
    archive.Field("_baseIcon", _baseIcon);
    archive.Field("_timeForShowMessage", _timeForShowMessage);
}
