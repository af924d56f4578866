/*
 * Turns the ComboService's events into HUD changes. OnCombo shows the display and hands the hit to
 * the first idle number; when that number lands, its completion event makes UpdatePoints read the
 * current totals from the service. Timer ticks go straight to the bar, and the end of the combo
 * hides the display and resets its texts.
 */
#include "UI/HUD/ComboView.h"

#include "Police/Combo/ComboService.h"
#include "UI/HUD/ComboPointView.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

#include <fmt/format.h>

BIRDTOWN_REGISTER_COMPONENT(ComboView)

void ComboView::Serialize(Engine::Archive& archive)
{
    archive.Field("comboPointViews", comboPointViews);
    archive.Field("multiplierTimer", multiplierTimer);
    archive.Field("totalPoints", totalPoints);
    archive.Field("multiplier", multiplier);
}

void ComboView::ShowTexts(const char* total, const char* multiplierText)
{
    if (Engine::Text* text = totalPoints.Get())
        text->SetText(total);
    if (Engine::Text* text = multiplier.Get())
        text->SetText(multiplierText);
}

void ComboView::Start()
{
    ShowTexts("0", "x1");
    if (_comboService != nullptr)
    {
        // The callbacks capture this; the stored connections keep them subscribed until OnDestroy
        // clears the list.
        _connections.emplace_back(
            _comboService->OnCombo.Subscribe([this](const ComboViewContext& context) { OnCombo(context); }));
        _connections.emplace_back(
            _comboService->OnEnded.Subscribe([this](const ComboContext& context) { OnEnded(context); }));
        _connections.emplace_back(_comboService->OnMultiplierEnded.Subscribe([this] { OnMultiplierEnded(); }));
        _connections.emplace_back(
            _comboService->OnMultiplierTick.Subscribe([this](float amount) { OnMultiplierTick(amount); }));
    }
    for (const Engine::Ref<ComboPointView>& view : comboPointViews)
        if (ComboPointView* pointView = view.Get())
            _connections.emplace_back(pointView->OnAnimationComplete.Subscribe([this] { UpdatePoints(); }));
    // Hidden last, once the subscriptions exist: OnCombo is what shows the display again.
    GetGameObject().SetActive(false);
}

void ComboView::OnDestroy()
{
    _connections.clear();
}

void ComboView::OnCombo(const ComboViewContext& context)
{
    // The total and multiplier are not touched here, so a new combo shows "0" and "x1" until its
    // first number lands.
    GetGameObject().SetActive(true);
    // Every number busy: this hit shows none, and its points arrive with the next number that lands.
    for (const Engine::Ref<ComboPointView>& view : comboPointViews)
        if (ComboPointView* pointView = view.Get(); pointView != nullptr && !pointView->GetGameObject().ActiveSelf())
        {
            pointView->SetVisual(context.Points, context.Sprite);
            return;
        }
}

void ComboView::OnMultiplierTick(float amount)
{
    if (Engine::Image* bar = multiplierTimer.Get())
        bar->SetFillAmount(amount);
}

// Only the multiplier falls back; the total stays until the combo ends.
void ComboView::OnMultiplierEnded()
{
    if (Engine::Text* text = multiplier.Get())
        text->SetText("x1");
}

void ComboView::UpdatePoints()
{
    if (_comboService == nullptr)
        return;
    // Two decimals are always written, so 1.5 shows as "x1.50", while the reset text is plain
    // "x1".
    if (Engine::Text* text = multiplier.Get())
        text->SetText(fmt::format("x{:.2f}", _comboService->Multipliers()));
    if (Engine::Text* text = totalPoints.Get())
        text->SetText(fmt::format("{}", _comboService->Points()));
}

void ComboView::OnEnded(const ComboContext&)
{
    GetGameObject().SetActive(false);
    ShowTexts("0", "x1");
}
