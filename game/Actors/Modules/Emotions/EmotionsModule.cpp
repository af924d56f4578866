/*
 * Drives one current emotion through a tween sequence whose callbacks write weights to the face
 * module. ChangeEmotion and ResetEmotion both finish the running sequence before building the
 * next, so the weight they start from is settled. ShowCurrent is the path for the current emotion,
 * updating its record, the face and the registry together; an outgoing emotion is faded past it,
 * straight on the shape.
 */
#include "Actors/Modules/Emotions/EmotionsModule.h"

#include "Actors/Modules/Emotions/FaceBlendshapesModule.h"

#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmora::Actors
{

BIRDTOWN_REGISTER_COMPONENT(EmotionsModule)

namespace
{
bool Approximately(float a, float b)
{
    // The tolerance is relative, with a tiny floor for values near zero: at weight 50 it is
    // 0.00005.
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.0f);
}
} // namespace

EmotionsModule::~EmotionsModule()
{
    // The tween callbacks capture this, so the sequence must not outlive the module.
    _emotionAnim.Kill();
}

void EmotionsModule::OnDestroy()
{
    if (_emotionAnim.IsActive() && _emotionAnim.IsPlaying())
        _emotionAnim.Kill();
}

void EmotionsModule::FinishRunning()
{
    if (_emotionAnim.IsActive() && _emotionAnim.IsPlaying())
        _emotionAnim.Complete();
}

void EmotionsModule::ShowCurrent(float value)
{
    _currentEmotion.Value = value;
    FaceBlendshapes shape = EmotionBlendshape(_currentEmotion.Type);
    if (_faceBlendshapes != nullptr)
        _faceBlendshapes->SetBlendshapeValue(shape, value);
    if (shape == FaceBlendshapes::None)
        return;
    // Only a weight above zero counts as shown, so a fade-in registers its shape at its first
    // positive value and a fade-out removes it at zero.
    if (value > 0.0f)
        _currentEmotions[shape] = _currentEmotion;
    else
        _currentEmotions.erase(shape);
}

void EmotionsModule::ChangeEmotion(EmotionType emotionType, float targetValue, float changeSpeed, float duration)
{
    if (emotionType == _currentEmotion.Type && Approximately(targetValue, _currentEmotion.Value))
        return;
    FinishRunning();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    _emotionAnim = tweens.CreateSequence();
    if (_currentEmotion.Type != EmotionType::None)
    {
        FaceBlendshapes old = EmotionBlendshape(_currentEmotion.Type);
        // The old emotion leaves the registry at once, though its shape is still fading on the
        // face.
        _currentEmotions.erase(old);
        // This fade captures the old shape because _currentEmotion.Type is overwritten below, and
        // ShowCurrent would then write to the new shape.
        _emotionAnim.Insert(0.0f, tweens
                                      .Value(_currentEmotion.Value, 0.0f, changeSpeed,
                                             [this, old](float v)
                                             {
                                                 if (_faceBlendshapes != nullptr)
                                                     _faceBlendshapes->SetBlendshapeValue(old, v);
                                             })
                                      .SetEase(Engine::Ease::Linear));
    }
    _currentEmotion.Type = emotionType;
    _emotionAnim.Insert(0.0f, tweens.Value(0.0f, targetValue, changeSpeed, [this](float v) { ShowCurrent(v); })
                                  .SetEase(Engine::Ease::Linear));
    if (duration > 0.0f)
    {
        // With a changeSpeed of 0.5 and a duration of 2, the weight rises until 0.5 s, holds until
        // 2.5 s and is gone at 3.5 s.
        _emotionAnim.AppendInterval(duration);
        // The start is read through a getter, as the stored weight has not reached targetValue
        // while the sequence is being built.
        _emotionAnim.Append(
            tweens.To([this] { return _currentEmotion.Value; }, [this](float v) { ShowCurrent(v); }, 0.0f, 1.0f)
                .SetEase(Engine::Ease::Linear));
    }
    _emotionAnim.Play();
}

std::optional<Engine::Sequence> EmotionsModule::ResetEmotion(float duration)
{
    if (_currentEmotion.Type == EmotionType::None)
        return std::nullopt;
    FinishRunning();
    Engine::TweenManager& tweens = GetRuntime().Tweens();
    _emotionAnim = tweens.CreateSequence();
    _emotionAnim.Append(tweens.Value(_currentEmotion.Value, 0.0f, duration, [this](float v) { ShowCurrent(v); })
                            .SetEase(Engine::Ease::Linear));
    _emotionAnim.Play();
    return _emotionAnim;
}

} // namespace Velmora::Actors
