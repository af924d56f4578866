#pragma once
// Read-only device, session and install facts for the game (Brisvane::info). Holds nothing: each getter reads
// the SDK manager's state anew; before Init the texts are none and gameId is empty. eventSeq asks the plugin on
// every read (-1 when it cannot answer). Main thread only.

#include <cstdint>
#include <optional>
#include <string>

class BrisvaneInfo
{
public:
    std::string gameId() const;
    std::optional<std::string> deviceId() const;
    std::optional<std::string> deviceIDFA() const;
    std::optional<std::string> sessionId() const;
    std::optional<std::string> deviceOS() const;
    std::optional<std::string> deviceModel() const;
    std::optional<std::string> gameVersion() const;
    std::optional<std::string> buildVersionCode() const;
    std::optional<std::string> country() const;
    std::optional<std::string> countryCode() const;
    std::optional<std::string> liveVersion() const;
    int32_t eventSeq() const;
    std::optional<std::string> interstitialCreativeIdentifier() const;
    std::optional<std::string> rewardedCreativeIdentifier() const;
};
