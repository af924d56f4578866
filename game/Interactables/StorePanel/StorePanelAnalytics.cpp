/*
 * Turns button presses on the store panel into click events for Analytics. The three wrappers take
 * the same path: Awake looks up the button's component on the same game object, OnEnable
 * subscribes to its OnPressed event, and OnDisable drops that subscription through the stored
 * connection. Awake has to run before OnEnable, since a pointer that is still null means no
 * subscription and so no reports.
 */
#include "Interactables/StorePanel/StorePanelAnalytics.h"

#include "AdsService/Analytics.h"
#include "Interactables/StorePanel/CrossPromoLinker.h"
#include "Interactables/StorePanel/InAppBuyer.h"
#include "Interactables/StorePanel/RateUsVoter.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(CrossPromoAnalytics)
BIRDTOWN_REGISTER_COMPONENT(InAppAnalytics)
BIRDTOWN_REGISTER_COMPONENT(RateUsAnalytics)

void CrossPromoAnalytics::Serialize(Engine::Archive& archive)
{
    archive.Field("placement", placement);
}

void CrossPromoAnalytics::Awake()
{
    crossPromoLinker = GetGameObject().GetComponent<CrossPromoLinker>();
}

void CrossPromoAnalytics::OnEnable()
{
    // The lambda holds this and reads placement at the moment of the press, so it must not stay
    // subscribed once this component is gone; OnDisable takes it off.
    if (crossPromoLinker != nullptr)
        _pressed = crossPromoLinker->OnPressed.Subscribe(
            [this] { Analytics::SendClickEvent(Platform::AnalyticsAdType::CrossPromotion, placement); });
}

void CrossPromoAnalytics::OnDisable()
{
    if (crossPromoLinker != nullptr)
        crossPromoLinker->OnPressed.Unsubscribe(_pressed);
}

void InAppAnalytics::Awake()
{
    inAppBuyer = GetGameObject().GetComponent<InAppBuyer>();
}

void InAppAnalytics::OnEnable()
{
    // The store id comes with the event, so the report names whichever item the press was for and
    // this wrapper keeps no id of its own.
    if (inAppBuyer != nullptr)
        _pressed = inAppBuyer->OnPressed.Subscribe(
            [](const std::string& sku) { Analytics::SendClickEvent(Platform::AnalyticsAdType::InApp, sku); });
}

void InAppAnalytics::OnDisable()
{
    if (inAppBuyer != nullptr)
        inAppBuyer->OnPressed.Unsubscribe(_pressed);
}

void RateUsAnalytics::Awake()
{
    rateUsVoter = GetGameObject().GetComponent<RateUsVoter>();
}

void RateUsAnalytics::OnEnable()
{
    if (rateUsVoter != nullptr)
        _pressed = rateUsVoter->OnPressed.Subscribe(
            [] { Analytics::SendClickEvent(Platform::AnalyticsAdType::RateUs, "rate_us"); });
}

void RateUsAnalytics::OnDisable()
{
    if (rateUsVoter != nullptr)
        rateUsVoter->OnPressed.Unsubscribe(_pressed);
}
