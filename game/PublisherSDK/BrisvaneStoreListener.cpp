/*
 * Connects the store to the purchase analytics: Awake installs the handlers, and Start, in a
 * headless run, makes the one purchase that exercises them. The handlers must be in place before
 * that purchase, which is why the two steps are split between Awake and Start.
 */
#include "PublisherSDK/BrisvaneStoreListener.h"

#include "PublisherSDK/Brisvane.h"

#include "platform/purchasing/PurchasingStandIn.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(BrisvaneStoreListener)

void BrisvaneStoreListener::Serialize(Engine::Archive& archive)
{
    archive.Field("placement", placement);
    archive.Field("headlessProductId", headlessProductId);
}

void BrisvaneStoreListener::Awake()
{
    // The store outlives this object, so the handlers hold copies, not this.
    std::string where = placement;
    Platform::PurchasingStandIn::Ensure(GetRuntime())
        .SetHandlers(
            [where](const Platform::StorePurchase& purchase) { Brisvane::SendIAP(purchase, where); },
            [](const std::string& productId, const std::string& reason)
            { Engine::Log::Warning("[BrisvaneStoreListener] The purchase of {} failed: {}", productId, reason); });
}

void BrisvaneStoreListener::Start()
{
    // The flag is static, so several listeners, or one created again later, still make one
    // purchase per process.
    if (!GetRuntime().Options().Headless || headlessProductId.empty() || _headlessPurchaseMade)
        return;
    // Set before the call, so a purchase that fails is not tried again.
    _headlessPurchaseMade = true;
    Platform::PurchasingStandIn::Ensure(GetRuntime()).Purchase(headlessProductId);
}
