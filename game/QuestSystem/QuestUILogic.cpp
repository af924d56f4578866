/*
 * Animates a world panel and a pop-up with tweens. ShowQuestUI and HideQuestUI share
 * _questUISequence, and each kills the running sequence before building its own, so the latest
 * call decides what the panel does. UpdateQuestUI moves the bar's mask through a separate tween,
 * which leaves a panel fade undisturbed. Parts the scene leaves unset are skipped or replaced by
 * an empty wait.
 */
#include "QuestSystem/QuestUILogic.h"

#include "GeneralTools/Utilities/UtilitiesTweens.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "QuestSystem/QuestTask.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/text/Text.h"

#include <algorithm>

BIRDTOWN_REGISTER_COMPONENT(QuestUILogic)

namespace
{
constexpr float FadeTime = 0.25f;
// Serves as both the y and z scale of the mask, so progress changes x alone.
constexpr float BarHeight = 0.4f;
// The mask's x scale of a full bar.
constexpr float BarWidth = 0.8f;

// Skips an unset reference and an object already in the wanted state, so SetActive runs only on a
// real change.
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown)
{
    if (Engine::GameObject* target = object.Get(); target != nullptr && target->ActiveSelf() != shown)
        target->SetActive(shown);
}

// A fade, or an empty interval of the same length when the scene left the graphic out, so the sequence
// keeps its timing.
Engine::Tween Fade(Engine::Runtime& runtime, const Engine::Ref<Engine::Graphic>& graphic, float alpha, float time)
{
    if (Engine::Graphic* target = graphic.Get())
        return VLM::Utilities::DOFadeAlphaUI(*target, alpha, time);
    return runtime.Tweens().DelayedCall(
        time, [] {}, false);
}

// The same for a text, which is faded as the Graphic it derives from.
Engine::Tween Fade(Engine::Runtime& runtime, const Engine::Ref<Engine::Text>& text, float alpha, float time)
{
    if (Engine::Text* target = text.Get())
        return VLM::Utilities::DOFadeAlphaUI(static_cast<Engine::Graphic&>(*target), alpha, time);
    return runtime.Tweens().DelayedCall(
        time, [] {}, false);
}

// Changes alpha at once and keeps the graphic's own red, green and blue.
void SetAlpha(const Engine::Ref<Engine::Graphic>& graphic, float alpha)
{
    if (Engine::Graphic* target = graphic.Get())
    {
        Engine::Color color = target->GetColor();
        color.a = alpha;
        target->SetColor(color);
    }
}
} // namespace

void QuestUILogic::Serialize(Engine::Archive& archive)
{
    archive.Field("_questUI", _questUI);
    archive.Field("_questUIPanel", _questUIPanel);
    archive.Field("_taskDescriptionText", _taskDescriptionText);
    archive.Field("_progressBar", _progressBar);
    archive.Field("_progressBarMask", _progressBarMask);
    archive.Field("_progressBarSprite", _progressBarSprite);
    archive.Field("_progressBarOutlineSprite", _progressBarOutlineSprite);
    archive.Field("_progressBarBgSprite", _progressBarBgSprite);
    archive.Field("_questCompletedPopup", _questCompletedPopup);
    archive.Field("_questCompletedPanel", _questCompletedPanel);
    archive.Field("_questCompletedText", _questCompletedText);
}

void QuestUILogic::ShowQuestUI(QuestTask& task)
{
    Engine::Runtime& runtime = GetRuntime();
    // A hide still running would otherwise reach its completion and switch off the panel being
    // shown here.
    _questUISequence.Kill();
    _questUISequence = runtime.Tweens().CreateSequence();
    Show(_questUI, true);
    // Append opens a step and Join runs beside it, so panel and text fade together.
    _questUISequence.Append(Fade(runtime, _questUIPanel, 1.0f, FadeTime));
    _questUISequence.Join(Fade(runtime, _taskDescriptionText, 1.0f, FadeTime));
    Engine::Text* text = _taskDescriptionText.Get();
    if (text != nullptr)
        text->SetText(BrisvaneLocalization::GetLocalizedText(task.TaskDescriptionLocalizationKey()));
    // A task of a single step has no progress to show: its bar is hidden and its text sits at the
    // centre. A counted task lifts the text by 0.25 to leave room for the bar.
    if (task.SubTaskCount <= 1)
    {
        Show(_progressBar, false);
        if (text != nullptr)
            text->GetTransform().SetLocalPosition(Engine::Vector3(0.0f, 0.0f, 0.0f));
        return;
    }
    if (text != nullptr)
        text->GetTransform().SetLocalPosition(Engine::Vector3(0.0f, 0.25f, 0.0f));
    Show(_progressBar, true);
    // The bar appears empty whatever the count is; UpdateQuestUI() is what moves the mask to the
    // task's count.
    SetMaskProgress(0.0f);
    FadeBar(_questUISequence, 1.0f);
}

void QuestUILogic::UpdateQuestUI(QuestTask& task)
{
    std::string description = BrisvaneLocalization::GetLocalizedText(task.TaskDescriptionLocalizationKey());
    if (task.SubTaskCount > 1)
    {
        // Two live tweens would both write the mask's scale. The replacement starts from wherever
        // the killed one left it, so quick successive counts still move smoothly.
        if (_progressBarTween.IsActive())
            _progressBarTween.Kill();
        // A bar that was off starts from zero, not from the scale left behind by an earlier task.
        if (Engine::GameObject* bar = _progressBar.Get(); bar != nullptr && !bar->ActiveSelf())
        {
            bar->SetActive(true);
            SetMaskProgress(0.0f);
        }
        // With 3 of 4 done the progress is 0.75 and the mask's x scale goes to 0.75 * 0.8 = 0.6; 5
        // of 4 is clamped to 1 and stops at 0.8. The casts avoid integer division, and the
        // enclosing check keeps the divisor at 2 or more.
        float progress = std::clamp(
            static_cast<float>(task.SubTaskCompletedCount) / static_cast<float>(task.SubTaskCount), 0.0f, 1.0f);
        // The getter and setter hold a bare pointer to the mask, so the tween is linked to the
        // life of the mask's object.
        if (Engine::Transform* mask = _progressBarMask.Get())
            _progressBarTween = GetRuntime()
                                    .Tweens()
                                    .To([mask] { return mask->GetLocalScale(); },
                                        [mask](Engine::Vector3 scale) { mask->SetLocalScale(scale); },
                                        Engine::Vector3(progress * BarWidth, BarHeight, BarHeight), 0.1f)
                                    .SetTarget(mask)
                                    .SetLink(mask->GetGameObject().LifeToken());
    }
    if (Engine::Text* text = _taskDescriptionText.Get())
        text->SetText(description);
}

void QuestUILogic::HideQuestUI()
{
    Engine::Runtime& runtime = GetRuntime();
    _questUISequence.Kill();
    _questUISequence = runtime.Tweens().CreateSequence();
    _questUISequence.Append(Fade(runtime, _questUIPanel, 0.0f, FadeTime));
    _questUISequence.Join(Fade(runtime, _taskDescriptionText, 0.0f, FadeTime));
    // A single-step task has its bar switched off, so there is nothing to fade for it.
    if (Engine::GameObject* bar = _progressBar.Get(); bar != nullptr && bar->ActiveSelf())
        FadeBar(_questUISequence, 0.0f);
    // The callback captures a copy of the reference instead of this, and Show() tests it when the
    // fade ends. The panel is switched off only then, since doing it earlier would cut the fade
    // short.
    Engine::Ref<Engine::GameObject> panel = _questUI;
    _questUISequence.OnComplete([panel] { Show(panel, false); });
}

void QuestUILogic::ShowQuestCompletedPopup()
{
    Engine::Runtime& runtime = GetRuntime();
    Show(_questCompletedPopup, true);
    // Panel and text start transparent and the pop-up below starts at zero scale, whatever the
    // previous showing left behind.
    SetAlpha(_questCompletedPanel, 0.0f);
    if (Engine::Text* text = _questCompletedText.Get())
        SetAlpha(Engine::Ref<Engine::Graphic>(text), 0.0f);
    Engine::Sequence sequence = runtime.Tweens().CreateSequence();
    sequence.Append(Fade(runtime, _questCompletedPanel, 1.0f, 0.1f));
    sequence.Join(Fade(runtime, _questCompletedText, 1.0f, 0.1f));
    if (Engine::GameObject* popup = _questCompletedPopup.Get())
    {
        Engine::Transform* transform = &popup->GetTransform();
        transform->SetLocalScale(Engine::Vector3(0.0f));
        // OutBack overshoots full size slightly before settling at 1, which gives the pop-up its
        // bounce. The bare transform pointer is covered by the link to the pop-up's life.
        sequence.Join(runtime.Tweens()
                          .To([transform] { return transform->GetLocalScale(); },
                              [transform](Engine::Vector3 scale) { transform->SetLocalScale(scale); },
                              Engine::Vector3(1.0f), FadeTime)
                          .SetEase(Engine::Ease::OutBack)
                          .SetLink(popup->LifeToken()));
    }
    // Keeps the pop-up readable between the fade in and the fade out, which is appended after this
    // wait.
    sequence.AppendInterval(3.0f);
    sequence.Append(Fade(runtime, _questCompletedPanel, 0.0f, FadeTime));
    sequence.Join(Fade(runtime, _questCompletedText, 0.0f, FadeTime));
    Engine::Ref<Engine::GameObject> popup = _questCompletedPopup;
    sequence.OnComplete([popup] { Show(popup, false); });
}

// Takes both objects off at once, without the fades that HideQuestUI() plays.
void QuestUILogic::Deactivate()
{
    Show(_questUI, false);
    Show(_questCompletedPopup, false);
}

// The three parts are joined, not appended, so they fade alongside the step the caller added last.
// Callers therefore append their panel fade first.
void QuestUILogic::FadeBar(Engine::Sequence& sequence, float alpha)
{
    Engine::Runtime& runtime = GetRuntime();
    sequence.Join(Fade(runtime, _progressBarSprite, alpha, FadeTime));
    sequence.Join(Fade(runtime, _progressBarOutlineSprite, alpha, FadeTime));
    sequence.Join(Fade(runtime, _progressBarBgSprite, alpha, FadeTime));
}

// Jumps the mask without a tween. The value is a raw x scale, where BarWidth means full, not a 0
// to 1 progress.
void QuestUILogic::SetMaskProgress(float x)
{
    if (Engine::Transform* mask = _progressBarMask.Get())
        mask->SetLocalScale(Engine::Vector3(x, BarHeight, BarHeight));
}
