/*
 * Starts the endless body and propeller tweens in Awake, then lets Start resolve the clip path and
 * launch an asynchronous prepare that nothing awaits. Update polls the player instead: it drops a
 * player that reports an error, gives a prepared one's texture to the screen, and carries out a
 * play request that arrived too early. That request lives in _playWhenReady, which Play sets, and
 * Stop and Update clear. OnDestroy ends the tweens and the playback.
 */
#include "QuestSystem/Tutorial/TutorialDroneLogic.h"

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/assets/Material.h"
#include "engine/render/components/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/text/Text.h"
#include "engine/video/VideoPlayer.h"

BIRDTOWN_REGISTER_COMPONENT(TutorialDroneLogic)

namespace
{
constexpr double TutorialClipPrepareSeconds = 5.0;
}

// Constructor and destructor are defined here because the header only forward-declares
// VideoPlayer, and destroying the unique_ptr needs the complete type.
TutorialDroneLogic::TutorialDroneLogic() = default;
TutorialDroneLogic::~TutorialDroneLogic() = default;

void TutorialDroneLogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_body", _body);
    archive.Field("_animationHeight", _animationHeight);
    archive.Field("_heightAnimationDuration", _heightAnimationDuration);
    archive.Field("_dronePropellers", _dronePropellers);
    archive.Field("_propellersAnimationDuration", _propellersAnimationDuration);
    archive.Field("_videoClip", _videoClip);
    archive.Field("_titleText", _titleText);
    archive.Field("ScreenRenderer", ScreenRenderer);
}

void TutorialDroneLogic::Awake()
{
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    if (Engine::Transform* body = _body.Get())
    {
        // The lambdas hold a Ref and test it on each call, because this tween loops without end
        // and may be asked for a value when the body is gone.
        Engine::Ref<Engine::Transform> bobbing = body;
        _tweens.push_back(tweens
                              .To([bobbing] { return bobbing ? bobbing->GetLocalPosition().y : 0.0f; },
                                  [bobbing](float y)
                                  {
                                      if (!bobbing)
                                          return;
                                      // Reads the whole position back and replaces only y, so x
                                      // and z set by others survive the bobbing.
                                      Engine::Vector3 p = bobbing->GetLocalPosition();
                                      p.y = y;
                                      bobbing->SetLocalPosition(p);
                                  },
                                  _animationHeight, _heightAnimationDuration)
                              .SetEase(Engine::Ease::Linear)
                              .SetLoops(-1, Engine::LoopType::Yoyo)
                              .SetTarget(body));
    }
    for (const Engine::Ref<Engine::Transform>& propeller : _dronePropellers)
    {
        if (!propeller)
            continue;
        Engine::Ref<Engine::Transform> spinning = propeller;
        // The starting rotation is captured once and every angle is applied to it, so rounding
        // errors do not add up over the loops. A full 360 degrees equals 0, which makes the jump
        // at each restart invisible.
        const Engine::Quaternion start = propeller->GetLocalRotation();
        _tweens.push_back(tweens
                              .Value(0.0f, 360.0f, _propellersAnimationDuration,
                                     [spinning, start](float angle)
                                     {
                                         if (spinning)
                                             spinning->SetLocalRotation(start *
                                                                        Engine::AngleAxis(angle, Engine::Vectors::Up));
                                     })
                              .SetEase(Engine::Ease::Linear)
                              .SetLoops(-1, Engine::LoopType::Restart)
                              .SetTarget(propeller.Get()));
    }
    // Only the alpha matters at first: the title stays hidden until Play fades it to 1.
    if (Engine::Text* title = _titleText.Get())
        title->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
}

void TutorialDroneLogic::Start()
{
    if (_videoClip.empty())
        return;
    // Without a resolved path no player is created, so Update returns at once on each frame and
    // the screen stays as it is.
    std::optional<std::filesystem::path> file = GetRuntime().Assets().Resolve(_videoClip, "");
    if (!file)
    {
        Engine::Log::Error("[TutorialDroneLogic] '{}': the clip path '{}' is not a content path",
                           GetGameObject().GetName(), _videoClip);
        return;
    }
    _videoPlayer = std::make_unique<Engine::VideoPlayer>(GetRuntime());
    Engine::Task<bool> prepare = _videoPlayer->PrepareAsync(*file, TutorialClipPrepareSeconds);
    // The task's result is dropped on purpose of the polling design: Update learns the outcome
    // from IsPrepared and Error.
    prepare.Forget();
}

void TutorialDroneLogic::OnDestroy()
{
    // These tweens loop for ever and would not end by themselves, so each is killed with its
    // owner.
    for (Engine::Tween& tween : _tweens)
        tween.Kill();
    _titleFade.Kill();
    if (_videoPlayer)
        _videoPlayer->Stop();
}

void TutorialDroneLogic::Update()
{
    // Covers three cases: no clip, a clip still preparing, and a failed one. A failed player is
    // released after logging, which also keeps the message from repeating every frame.
    if (!_videoPlayer || !_videoPlayer->IsPrepared())
    {
        if (_videoPlayer && !_videoPlayer->Error().empty())
        {
            Engine::Log::Error("[TutorialDroneLogic] '{}': the clip '{}' cannot be played: {}",
                               GetGameObject().GetName(), _videoClip, _videoPlayer->Error());
            _videoPlayer.reset();
        }
        return;
    }
    // The texture is offered before a pending Play is carried out, so the screen can show the clip
    // from its first frame.
    ShowFrames();
    if (_playWhenReady)
    {
        _playWhenReady = false;
        _videoPlayer->Play();
    }
}

void TutorialDroneLogic::ShowFrames()
{
    // Called only from Update once the player is known to exist and be prepared, hence no null
    // test on it here. The texture is set once; while the renderer or its material is absent, the
    // next frame tries again.
    if (_textureSet || !ScreenRenderer)
        return;
    if (std::shared_ptr<Engine::Material> material = ScreenRenderer->GetMaterial())
    {
        material->SetTexture("_BaseMap", _videoPlayer->Texture());
        _textureSet = true;
    }
}

void TutorialDroneLogic::Play()
{
    if (_videoPlayer && _videoPlayer->IsPrepared())
    {
        // Stop comes first so that a clip already running starts over instead of carrying on.
        _videoPlayer->Stop();
        _videoPlayer->Play();
    }
    else
        _playWhenReady = true;
    if (Engine::Text* title = _titleText.Get())
    {
        // An earlier fade is ended first, otherwise two tweens would write the title's colour. The
        // new one starts from the current alpha, so a title already at 1 stays fully visible.
        _titleFade.Kill();
        Engine::Ref<Engine::Text> text = title;
        _titleFade = GetRuntime()
                         .Tweens()
                         .ToAlpha([text] { return text ? text->GetColor() : Engine::Color::White(); },
                                  [text](Engine::Color c)
                                  {
                                      if (text)
                                          text->SetColor(c);
                                  },
                                  1.0f, TitleFadeDuration)
                         .SetTarget(title);
    }
}

void TutorialDroneLogic::Stop()
{
    // Clears the waiting request too; otherwise a Stop during preparation would be followed by
    // Update starting the clip.
    _playWhenReady = false;
    if (_videoPlayer)
        _videoPlayer->Stop();
    _titleFade.Kill();
    if (Engine::Text* title = _titleText.Get())
        title->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
}

bool TutorialDroneLogic::IsPlaying() const
{
    // A request still waiting for preparation counts as playing, so a caller sees true right after
    // Play even if no frame has been shown.
    return _playWhenReady || (_videoPlayer && _videoPlayer->IsPlaying());
}

int64_t TutorialDroneLogic::FramesShown() const
{
    return _videoPlayer ? _videoPlayer->FramesShown() : 0;
}
