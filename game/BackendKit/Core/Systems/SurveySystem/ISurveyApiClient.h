#pragma once
// The survey calls on the publisher's web API; every failure comes back inside the result.
// Main thread.

#include "BackendKit/Core/Systems/SurveySystem/Models/SurveyPayload.h"
#include "BackendKit/Core/Systems/SurveySystem/Requests/GenerateSurveyUrlRequest.h"
#include "BackendKit/Core/Systems/SurveySystem/Requests/GetSurveysRequest.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::SurveySystem
{

class ISurveyApiClient
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~ISurveyApiClient() = default;
    virtual Result<std::vector<Models::SurveyPayload>> GetSurveysAsync(Requests::GetSurveysRequest request,
                                                                       Engine::CancellationToken ct) = 0;
    virtual Result<std::string> GenerateSurveyUrlAsync(Requests::GenerateSurveyUrlRequest request,
                                                       Engine::CancellationToken ct) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem
