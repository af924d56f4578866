#pragma once
// The four ad-timing overrides a country or campaign tier may set, in seconds; no value leaves the
// pacing record's own. A plain interface over value records; main thread only.

#include <optional>

class IAdsTimeSettings
{
public:
    virtual ~IAdsTimeSettings() = default;
    virtual std::optional<int> AfterFirstStart() const = 0;
    virtual std::optional<int> AfterStart() const = 0;
    virtual std::optional<int> AfterRewarded() const = 0;
    virtual std::optional<int> BetweenInterstitial() const = 0;
};
