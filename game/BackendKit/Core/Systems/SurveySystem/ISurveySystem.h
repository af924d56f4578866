#pragma once
// What owners call on the survey system: list the surveys on offer for a player, and get a
// personal link to one. Web failures come back as failed results; a survey or question that
// breaks an entity rule, or a reward preview that cannot be read, makes the awaited list throw.
// Main thread.

#include "BackendKit/Core/Systems/SurveySystem/Requests/GenerateSurveyUrlRequest.h"
#include "BackendKit/Core/Systems/SurveySystem/Requests/GetSurveysRequest.h"
#include "BackendKit/Core/Systems/SurveySystem/Responses/GenerateSurveyUrlResponse.h"
#include "BackendKit/Core/Systems/SurveySystem/Responses/GetSurveysResponse.h"
#include "BackendKit/Utility/Responses/Response.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace Zandori::Omnira::Core::Systems::SurveySystem
{

class ISurveySystem
{
public:
    template <typename T> using Result = Engine::Task<Utility::Responses::Response<T>>;

    virtual ~ISurveySystem() = default;
    virtual Result<Responses::GetSurveysResponse> GetSurveysAsync(Requests::GetSurveysRequest request,
                                                                  Engine::CancellationToken ct = {}) = 0;
    virtual Result<Responses::GenerateSurveyUrlResponse>
    GenerateSurveyUrlAsync(Requests::GenerateSurveyUrlRequest request, Engine::CancellationToken ct = {}) = 0;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem
