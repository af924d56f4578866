/*
 * Builds the tracking link from the configured base and the fixed campaign query, then hands it to
 * the Android bridge; a failure is logged and nothing else happens.
 */
#include "UI/Ads/CrossPromoButton.h"

#include "platform/android/AndroidBridge.h"

#include "engine/core/Log.h"
#include "engine/serialization/Archive.h"

BIRDTOWN_REGISTER_COMPONENT(CrossPromoButton)

void CrossPromoButton::Serialize(Engine::Archive& archive)
{
    archive.Field("trackerLink", trackerLink);
}

std::string CrossPromoButton::Link() const
{
    // A base "hub" becomes "hub?campaign=...", while "hub?id=1" becomes "hub?id=1&campaign=...".
    return trackerLink + (trackerLink.find('?') == std::string::npos ? "?" : "&") + CampaignQuery;
}

void CrossPromoButton::OpenCrossPromo()
{
    if (!Platform::AndroidBridge::Ensure(GetRuntime()).OpenUrl(Link()))
        Engine::Log::Warning("[CrossPromoButton] The cross-promotion link could not be opened");
}
