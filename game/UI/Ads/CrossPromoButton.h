#pragma once
// An interface button that opens the cross-promotion tracking link in the system browser. The link's host
// and tracker path are a setting; its query names the hub campaign. Main thread only.

#include "engine/core/Behaviour.h"

#include <string>

class CrossPromoButton final : public Engine::Behaviour
{
public:
    static constexpr const char* CampaignQuery = "campaign=hub_Skyvarn&adgroup=hub&creative=hub";

    void Serialize(Engine::Archive& archive) override;
    void OpenCrossPromo();
    std::string Link() const;

private:
    std::string trackerLink = "https://track.skyvarn.example/hub";
};
