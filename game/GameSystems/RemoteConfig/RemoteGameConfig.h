#pragma once
// The game's own part of the remote configuration ("game_config"), read in place by the publisher SDK
// whenever it applies a document; members it lacks keep their values (the defaults below until then).
// JSON names are the field names with a lower-case first letter, read without regard to case.
// Held by BrisvaneConfig; main thread only.

#include "PublisherSDK/BrisvaneJsonReader.h"
#include "PublisherSDK/IRemoteGameConfig.h"

#include <string>

class RemoteGameConfig : public IRemoteGameConfig
{
public:
    // The backend kit's web API for the support link: scheme, host, port and access key.
    struct OmniraEnvironmentConfig
    {
        std::string schema, host, port, key;
        void Read(BrisvaneJsonReader& reader)
        {
            reader.Field("schema", schema);
            reader.Field("host", host);
            reader.Field("port", port);
            reader.Field("key", key);
        }
    };
    struct OmniraConfig
    {
        OmniraEnvironmentConfig production;
        void Read(BrisvaneJsonReader& reader) { reader.Field("production", production); }
    };

    // Lets the debug panel open. Read once, when the debug service starts.
    bool DebugOn = false;
    bool RateUsAfterQuest = false;
    bool RateUsAfterTime = false;
    std::string RateUsQuest = "quest_highest_point";
    // Seconds after the bird leaves the hub before the rate-us prompt.
    int32_t RateUsTimer = 60;
    bool ScreenAdButton = true;
    int32_t MayhemStars = 1;
    std::string MayhemQuest;
    float ButtonDetectionDistance = 100.0f;
    float ButtonDetectionRadius = 0.1f;
    // Seconds before each interstitial attempt, and of the countdown shown before it.
    int32_t InterstisialCooldown = 60;
    int32_t InterstisialUITimer = 5;
    std::string TournamentId = "BaseTournament";
    bool UseLegacyBalance = true;
    OmniraConfig omnira;

    void Read(BrisvaneJsonReader& reader) override
    {
        reader.Field("debugOn", DebugOn);
        reader.Field("rateUsAfterQuest", RateUsAfterQuest);
        reader.Field("rateUsAfterTime", RateUsAfterTime);
        reader.Field("rateUsQuest", RateUsQuest);
        reader.Field("rateUsTimer", RateUsTimer);
        reader.Field("screenAdButton", ScreenAdButton);
        reader.Field("mayhemStars", MayhemStars);
        reader.Field("mayhemQuest", MayhemQuest);
        reader.Field("buttonDetectionDistance", ButtonDetectionDistance);
        reader.Field("buttonDetectionRadius", ButtonDetectionRadius);
        reader.Field("interstisialCooldown", InterstisialCooldown);
        reader.Field("interstisialUITimer", InterstisialUITimer);
        reader.Field("tournamentId", TournamentId);
        reader.Field("useLegacyBalance", UseLegacyBalance);
        reader.Field("omnira", omnira);
    }
};
