/*
 * Runs the no-ads offer from opening to hiding. Open takes the pause, fills in the prices and
 * starts the delay of the close button; a click on that button or a finished purchase leads to
 * Close, which gives the pause back and starts the closing animation. `_coroutine` and `_closing`
 * hold the two running routines, so that opening and closing can each cancel what the other left
 * behind.
 */
#include "UI/NoAds/NoAdsScreen.h"

#include "AdsService/Purchasing/GamePurchaser.h"
#include "GameSystems/PauseMenu/PauseLogic.h"
#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "PublisherSDK/BrisvaneLocalization.h"
#include "UI/Component/CustomButton.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"

BIRDTOWN_REGISTER_COMPONENT(NoAdsScreen)

namespace
{
// Serves both as the trigger to set and as the state name to wait for, so the animator needs a
// trigger and a state called "Close".
const int NoAdsCloseHash = Engine::Animator::StringToHash("Close");
}

void NoAdsScreen::Serialize(Engine::Archive& archive)
{
    archive.Field("animator", animator);
    archive.Field("descriptionText", descriptionText);
    archive.Field("baseNoAdsPriceText", baseNoAdsPriceText);
    archive.Field("grandNoAdsPriceText", grandNoAdsPriceText);
    archive.Field("disabledButton", disabledButton);
    archive.Field("baseNoAdsButton", baseNoAdsButton);
    archive.Field("grandNoAdsButton", grandNoAdsButton);
    archive.Field("baseNoAdsButtonImage", baseNoAdsButtonImage);
    archive.Field("disabledTextColor", disabledTextColor);
    archive.Field("closeButton", closeButton);
    archive.Field("closeButtonAppearDelay", closeButtonAppearDelay);
}

void NoAdsScreen::Awake()
{
    // The clicks are connected before the screen hides itself, and Open does not connect them
    // again.
    Listen();
    GetGameObject().SetActive(false);
}

void NoAdsScreen::Listen()
{
    auto listen = [this](const Engine::Ref<CustomButton>& button, void (NoAdsScreen::*action)())
    {
        if (CustomButton* target = button.Get())
            _clicks.emplace_back(target->OnClick().Subscribe([this, action] { (this->*action)(); }));
    };
    listen(baseNoAdsButton, &NoAdsScreen::PurchaseBaseNoAds);
    listen(grandNoAdsButton, &NoAdsScreen::PurchaseGrandNoAds);
    listen(closeButton, &NoAdsScreen::Close);
}

void NoAdsScreen::OnDestroy()
{
    // A screen destroyed while open would otherwise leave its pause in force with nobody to lift
    // it.
    if (_pausedByScreen && _pauseLogic != nullptr)
        _pauseLogic->Unpause();
    _pausedByScreen = false;
}

void NoAdsScreen::Open()
{
    // The flag check matters when Open is called twice: IsPaused would then report the screen's
    // own pause, the flag would turn false and Close would not lift it.
    if (_pauseLogic != nullptr && !_pausedByScreen)
    {
        // Someone else's pause stays theirs to lift.
        _pausedByScreen = !_pauseLogic->IsPaused();
        if (_pausedByScreen)
            _pauseLogic->Pause();
    }
    const std::string noPrice;
    if (_gamePurchaser != nullptr && _gamePurchaser->NoAdsPurchased())
        SetNoAdsPurchased();
    else if (Engine::Text* text = baseNoAdsPriceText.Get())
        text->SetText(_gamePurchaser != nullptr
                          ? _gamePurchaser->GetPrice(GamePurchaser::PRODUCT_NO_ADS).value_or(noPrice)
                          : noPrice);
    if (Engine::Text* text = grandNoAdsPriceText.Get())
        text->SetText(_gamePurchaser != nullptr
                          ? _gamePurchaser->GetPrice(GamePurchaser::PRODUCT_GRAND_NO_ADS).value_or(noPrice)
                          : noPrice);
    // Reopened during the closing animation, the screen must cancel the pending hide, or it would
    // vanish shortly after being shown.
    if (_closing)
        StopRoutine(_closing);
    _closing = {};
    GetGameObject().SetActive(true);
    _open = true;
    // Stopping the earlier delay gives the close button its full wait again on every opening.
    if (_coroutine)
        StopRoutine(_coroutine);
    if (CustomButton* button = closeButton.Get())
        button->GetGameObject().SetActive(false);
    _coroutine = StartRoutine(CloseButtonDelay());
}

Engine::Routine NoAdsScreen::CloseButtonDelay()
{
    // Real time, because the screen normally holds the game paused while this runs.
    Engine::WaitForSecondsRealtime delay(closeButtonAppearDelay);
    co_await delay;
    _coroutine = {};
    if (CustomButton* button = closeButton.Get())
        button->GetGameObject().SetActive(true);
}

// Called by Open when the product is already owned, and after a purchase. Nothing in this class
// makes the base button interactable again.
void NoAdsScreen::SetNoAdsPurchased()
{
    if (Engine::Image* image = baseNoAdsButtonImage.Get(); image != nullptr && !disabledButton.Empty())
        image->SetSprite(Engine::UiSystem::Ensure(GetRuntime()).LoadSprite(disabledButton.Path));
    if (CustomButton* button = baseNoAdsButton.Get())
        button->SetInteractable(false);
    if (Engine::Text* text = baseNoAdsPriceText.Get())
    {
        text->SetColor(disabledTextColor);
        text->SetText(BrisvaneLocalization::GetLocalizedText("Owned"));
    }
}

void NoAdsScreen::PurchaseBaseNoAds()
{
    if (_gamePurchaser == nullptr)
        return;
    // The store may answer after the screen is gone, so the callback holds a Ref and checks it
    // instead of capturing `this`.
    Engine::Ref<NoAdsScreen> self(this);
    _gamePurchaser->BuyNoAds(
        [self](const std::string& id)
        {
            if (NoAdsScreen* screen = self.Get())
                screen->OnNoAdsPurchase(id);
        });
}

void NoAdsScreen::PurchaseGrandNoAds()
{
    if (_gamePurchaser == nullptr)
        return;
    Engine::Ref<NoAdsScreen> self(this);
    _gamePurchaser->BuyGrandNoAds(
        [self](const std::string& id)
        {
            if (NoAdsScreen* screen = self.Get())
                screen->OnNoAdsPurchase(id);
        });
}

// Both products end here. If the player has closed the screen before the store answers, the row is
// still marked and Close returns early at its `_open` check.
void NoAdsScreen::OnNoAdsPurchase(const std::string& /*productId*/)
{
    SetNoAdsPurchased();
    Close();
}

void NoAdsScreen::Close()
{
    if (_coroutine)
        StopRoutine(_coroutine);
    _coroutine = {};
    if (!_open)
        return;
    _open = false;
    // The pause is lifted right after this, so the game runs on while the closing animation plays.
    _closing = StartRoutine(CloseSequence());
    if (_pausedByScreen && _pauseLogic != nullptr)
        _pauseLogic->Unpause();
    _pausedByScreen = false;
}

// Waits for the animator to enter "Close", then for the length of that state, then hides the
// screen. `target` is tested again after each wait, as the animator may disappear in between.
Engine::Routine NoAdsScreen::CloseSequence()
{
    Engine::Animator* anim = animator.Get();
    if (anim != nullptr)
    {
        anim->SetTrigger(NoAdsCloseHash);
        Engine::Ref<Engine::Animator> target(anim);
        float waited = 0.0f;
        // The limit ends the wait when the state is not reached: with frames of 0.5 seconds,
        // `waited` hits 2.0 after four of them and the screen hides without the second wait.
        while (waited < CloseStateWaitLimit && target &&
               target->GetCurrentAnimatorStateInfo(0).shortNameHash != NoAdsCloseHash)
        {
            waited += GetWorld().GetTime().UnscaledDeltaTime();
            Engine::WaitForNextFrame nextFrame;
            co_await nextFrame;
        }
        if (target && target->GetCurrentAnimatorStateInfo(0).shortNameHash == NoAdsCloseHash)
        {
            Engine::WaitForSecondsRealtime length(target->GetCurrentAnimatorStateInfo(0).length);
            co_await length;
        }
    }
    _closing = {};
    GetGameObject().SetActive(false);
}
