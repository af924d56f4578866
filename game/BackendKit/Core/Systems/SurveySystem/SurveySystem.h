#pragma once
// The kit system for surveys: forwards the list and link calls to its API client and maps the
// surveys into entities, leaving out those that have expired by its UTC clock (the system clock
// unless the owner gives one). Built by the kit root's registry from the web API host and key
// (settings of the owner); keeps nothing between calls and logs only Initialize and Dispose.
// Main thread.

#include "BackendKit/Core/KitSystem.h"
#include "BackendKit/Core/Systems/SurveySystem/ISurveySystem.h"

#include <memory>
#include <string>

namespace Engine
{
class IUtcClock;
}

namespace Zandori::Omnira::Core::Systems::SurveySystem
{

class ISurveyApiClient;

class SurveySystem : public ISurveySystem, public KitSystem
{
public:
    // Throws Engine::ArgumentNullException for a missing sdk ("sdk"), an empty host ("host") or
    // an empty key ("apiKey").
    SurveySystem(IOmniraSDK* sdk, std::string host, std::string apiKey);
    SurveySystem(IOmniraSDK* sdk, std::string host, std::string apiKey, std::shared_ptr<const Engine::IUtcClock> clock);

    Result<Responses::GetSurveysResponse> GetSurveysAsync(Requests::GetSurveysRequest request,
                                                          Engine::CancellationToken ct = {}) override;
    Result<Responses::GenerateSurveyUrlResponse> GenerateSurveyUrlAsync(Requests::GenerateSurveyUrlRequest request,
                                                                        Engine::CancellationToken ct = {}) override;

private:
    std::shared_ptr<ISurveyApiClient> _surveyApiClient;
    std::shared_ptr<const Engine::IUtcClock> _clock;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem
