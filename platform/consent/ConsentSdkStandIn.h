#pragma once
// What the ad-mediation SDK tells the publisher SDK about consent, on the desktop: the user's consent-flow
// geography (set by tests and the app; outside the GDPR region by default, so the SDK's own window is used) and
// the consent the app has passed on. The GDPR region's privacy-options form itself is the publisher plugin's
// ("ShowGoogleUMPPrivacyOptions"). One per runtime (Ensure). Main thread only.

#include "engine/runtime/Runtime.h"
#include "platform/admediation/AdMediationRecords.h"

namespace Platform
{

class ConsentSdkStandIn : public Engine::IRuntimeSubsystem
{
public:
    static ConsentSdkStandIn& Ensure(Engine::Runtime& runtime);

    void SetHasUserConsent(bool consent) { _hasUserConsent = consent; }
    bool HasUserConsent() const { return _hasUserConsent; }

    ConsentGeography Geography = ConsentGeography::Other;

private:
    bool _hasUserConsent = false;
};

} // namespace Platform
