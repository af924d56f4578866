#pragma once
// A hovering drone carrying one tutorial step's video screen: its body bobs and its propellers spin for ever;
// Play() starts the step's clip from the beginning and fades its title in, Stop() rewinds the clip and hides the
// title. The clip is a content file; one that is missing or unreadable leaves the screen dark with a logged error.
// Scene component; main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Renderer;
class Text;
class VideoPlayer;
} // namespace Engine

class TutorialDroneLogic final : public Engine::Behaviour
{
public:
    static constexpr float TitleFadeDuration = 1.0f;

    TutorialDroneLogic();
    ~TutorialDroneLogic() override;

    void Serialize(Engine::Archive& archive) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Play();
    void Stop();

    bool IsPlaying() const;
    // Frames of the clip shown since it last started.
    int64_t FramesShown() const;

    Engine::Ref<Engine::Renderer> ScreenRenderer;

private:
    void ShowFrames();

    Engine::Ref<Engine::Transform> _body;
    float _animationHeight = 0.025f;
    float _heightAnimationDuration = 1.0f;
    std::vector<Engine::Ref<Engine::Transform>> _dronePropellers;
    float _propellersAnimationDuration = 1.0f;
    std::string _videoClip;
    Engine::Ref<Engine::Text> _titleText;

    std::unique_ptr<Engine::VideoPlayer> _videoPlayer;
    bool _playWhenReady = false;
    bool _textureSet = false;
    std::vector<Engine::Tween> _tweens;
    Engine::Tween _titleFade;
};
