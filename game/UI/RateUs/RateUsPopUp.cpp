/*
 * Opens on the rate-us service's event and closes through one path for both buttons. BeginClose
 * latches _close and triggers the animation, whose event reaches DisableObject; with no active
 * animator DisableObject runs directly. The pause taken in Open is given back in DisableObject.
 */
#include "UI/RateUs/RateUsPopUp.h"

#include "GameSystems/PauseMenu/PauseLogic.h"
#include "PublisherSDK/Brisvane.h"
#include "UI/RateUs/RateUsService.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"
#include "engine/ui/widgets/Button.h"

BIRDTOWN_REGISTER_COMPONENT(RateUsPopUp)

void RateUsPopUp::Construct(RateUsService* rateUsService, PauseLogic* pauseLogic)
{
    _rateUsService = rateUsService;
    _pauseLogic = pauseLogic;
}

void RateUsPopUp::Serialize(Engine::Archive& archive)
{
    archive.Field("animator", animator);
    archive.Field("rateButton", rateButton);
    archive.Field("closeButton", closeButton);
}

void RateUsPopUp::Awake()
{
    CLOSE = Engine::Animator::StringToHash("Close");
    if (_rateUsService != nullptr)
        _showConnection = _rateUsService->OnShowRateUs.Subscribe([this] { Open(); });
    if (Engine::Button* button = rateButton.Get())
        _rateConnection = button->OnClick.Subscribe([this] { RateUs(); });
    if (Engine::Button* button = closeButton.Get())
        _closeConnection = button->OnClick.Subscribe([this] { Close(); });
    // Hidden only after subscribing, because the service's event is what makes the inactive object
    // visible again.
    GetGameObject().SetActive(false);
}

void RateUsPopUp::OnDestroy()
{
    _showConnection = {};
    _rateConnection = {};
    _closeConnection = {};
}

void RateUsPopUp::Open()
{
    if (_pauseLogic != nullptr)
        _pauseLogic->Pause();
    GetGameObject().SetActive(true);
}

void RateUsPopUp::BeginClose()
{
    // Set before anything plays, so a second press during the animation does nothing.
    _close = true;
    if (Engine::Animator* closing = animator.Get(); closing != nullptr && closing->GetGameObject().ActiveInHierarchy())
        closing->SetTrigger(CLOSE);
    else
        DisableObject(); // nothing to play: closed at once
}

void RateUsPopUp::RateUs()
{
    if (_close)
        return;
    Brisvane::ShowRatePopup();
    // Checked again in case Close has already begun while the platform's call ran, as the closing
    // must start only once.
    if (!_close)
        BeginClose();
}

void RateUsPopUp::Close()
{
    if (!_close)
        BeginClose();
}

void RateUsPopUp::OnAnimationEvent(const Engine::AnimationEvent& animationEvent)
{
    if (animationEvent.functionName == "DisableObject")
        DisableObject();
}

void RateUsPopUp::DisableObject()
{
    // An already hidden pop-up returns here, so a repeated event cannot unpause a second time.
    if (!GetGameObject().ActiveSelf())
        return;
    if (_pauseLogic != nullptr)
        _pauseLogic->Unpause();
    GetGameObject().SetActive(false);
}
