/*
 * Turns the document's top-level keys into typed sections in a single Read call. The optional
 * members let BrisvaneRemoteConfig::ApplyDocument tell a missing section from a present one and
 * keep the current values for the missing ones. Filling this object changes no live setting until
 * ApplyDocument copies from it.
 */
#pragma once
// The remote configuration document's root. "game_config" is not held here: it is read in place into
// the game's record (IRemoteGameConfig) by whoever applies the document. Main thread only.

#include "PublisherSDK/BrisvaneAdsConfig.h"
#include "PublisherSDK/BrisvaneAdsInternals.h"
#include "PublisherSDK/BrisvaneAdsPlacments.h"
#include "PublisherSDK/BrisvaneCrossPromoConfig.h"
#include "PublisherSDK/BrisvaneGameInternals.h"
#include "PublisherSDK/BrisvaneGameSettings.h"
#include "PublisherSDK/LocalizationData.h"

#include <optional>
#include <string>
#include <vector>

class BrisvaneRemoteJSONConfig
{
public:
    std::optional<BrisvaneGameSettings> game_settings;
    std::optional<BrisvaneGameInternals> internals;
    std::optional<BrisvaneAdsConfig> ad_config;
    std::optional<BrisvaneAdsInternals> ad_internals;
    std::optional<std::vector<BrisvaneAdsPlacments>> ads_placements;
    std::optional<BrisvaneCrossPromoConfig> ads_cross_promo;
    std::optional<std::vector<LocalizationData>> localization;
    std::optional<std::string> version;
    // The live debug, mediation_debugger and gdpr flags in BrisvaneRemoteConfig are taken from the
    // lookup answer, not from these fields.
    bool debug = false;
    bool mediation_debugger = false;
    std::optional<std::string> gdpr;

    // A new section needs a member, a line here with the document's exact key, and a copy step in
    // ApplyDocument.
    void Read(BrisvaneJsonReader& reader)
    {
        reader.Field("game_settings", game_settings);
        reader.Field("internals", internals);
        reader.Field("ad_config", ad_config);
        reader.Field("ad_internals", ad_internals);
        reader.Field("ads_placements", ads_placements);
        reader.Field("ads_cross_promo", ads_cross_promo);
        reader.Field("localization", localization);
        reader.Field("version", version);
        reader.Field("debug", debug);
        reader.Field("mediation_debugger", mediation_debugger);
        reader.Field("gdpr", gdpr);
    }
};
