/*
 * Shows or hides its own object by what the player owns, and opens the offer screen on a click.
 * Awake connects both events before the first check, since that check may already hide the object.
 */
#include "UI/NoAds/NoAdsButton.h"

#include "AdsService/Purchasing/GamePurchaser.h"
#include "UI/Component/CustomButton.h"
#include "UI/NoAds/NoAdsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(NoAdsButton)

void NoAdsButton::Serialize(Engine::Archive& archive)
{
    archive.Field("button", button);
}

void NoAdsButton::Awake()
{
    if (_gamePurchaser != nullptr)
        _purchased = _gamePurchaser->OnNoAdsPurchased.Subscribe([this] { SetAvailability(); });
    if (CustomButton* target = button.Get())
        _click = target->OnClick().Subscribe([this] { OpenScreen(); });
    SetAvailability();
}

void NoAdsButton::OnDestroy()
{
    _purchased.Reset();
    _click.Reset();
}

void NoAdsButton::SetAvailability()
{
    // Owning one product keeps the button visible, as the other can still be bought. Without a
    // purchaser it stays visible too, but OpenScreen then does nothing.
    const bool bothOwned =
        _gamePurchaser != nullptr && _gamePurchaser->NoAdsPurchased() && _gamePurchaser->GrandNoAdsPurchased();
    GetGameObject().SetActive(!bothOwned);
}

void NoAdsButton::OpenScreen()
{
    if (_gamePurchaser != nullptr && _gamePurchaser->PurchaserInitialized() && _noAdsScreen != nullptr)
        _noAdsScreen->Open();
}
