#pragma once
// Shows one emotion at a time on the actor's face: fades its blend shape in, optionally holds it and fades
// it back out, on tween sequences. A new emotion finishes the running animation first. The emotions being
// shown are registered under their face blend-shape names for the face features that ask. Main thread only.

#include "Actors/Modules/Emotions/EmotionType.h"
#include "Actors/Modules/Scripts/Base/ActorModule.h"

#include "engine/tween/Sequence.h"

#include <map>
#include <optional>

namespace Velmora::Actors
{

class FaceBlendshapesModule;

class EmotionsModule final : public ActorModuleOf<EmotionsModule>
{
public:
    ~EmotionsModule() override;

    void Construct(FaceBlendshapesModule& faceBlendshapes) { _faceBlendshapes = &faceBlendshapes; }
    void InitializeModule() override {}
    void OnDestroy() override;
    void Serialize(Engine::Archive&) override {}

    const Emotion& CurrentEmotion() const { return _currentEmotion; }
    // Fades in to `targetValue` over `changeSpeed` seconds; with `duration` above 0 holds it that long and
    // fades it out over a second.
    void ChangeEmotion(EmotionType emotionType, float targetValue, float changeSpeed, float duration);
    // Fades the shown emotion out over `duration` seconds; none when nothing was shown.
    std::optional<Engine::Sequence> ResetEmotion(float duration);
    bool HasEmotion(FaceBlendshapes emotionName) const { return _currentEmotions.contains(emotionName); }

private:
    void FinishRunning();
    // Writes the weight of the current emotion and keeps the registry in step with it.
    void ShowCurrent(float value);

    std::map<FaceBlendshapes, Emotion> _currentEmotions;
    Emotion _currentEmotion;
    Engine::Sequence _emotionAnim;
    FaceBlendshapesModule* _faceBlendshapes = nullptr;
};

} // namespace Velmora::Actors
