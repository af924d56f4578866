/*
 * Passes survey calls to the API client and maps successful answers into the kit's own response
 * types. For the list, each payload's questions and reward maps are converted, expired surveys are
 * dropped, and the rest go through SurveyEntity's checks. The link is only wrapped. The client and
 * the clock are set in the constructor and shared by the calls.
 */
#include "BackendKit/Core/Systems/SurveySystem/SurveySystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/SurveySystem/SurveyApiClient.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/time/UtcClock.h"

namespace Zandori::Omnira::Core::Systems::SurveySystem
{

using Utility::Responses::Response;

// Delegates, so both constructors run the same checks; on this path the clock is always set.
SurveySystem::SurveySystem(IOmniraSDK* sdk, std::string host, std::string apiKey)
    : SurveySystem(sdk, std::move(host), std::move(apiKey), std::make_shared<Engine::SystemUtcClock>())
{
}

SurveySystem::SurveySystem(IOmniraSDK* sdk, std::string host, std::string apiKey,
                           std::shared_ptr<const Engine::IUtcClock> clock)
    : KitSystem(sdk, "SurveySystem"), _clock(std::move(clock))
{
    // The host and key are tested before they are moved into the client further down.
    if (host.empty())
        throw Engine::ArgumentNullException("host", "No Survey host url provided.");
    if (apiKey.empty())
        throw Engine::ArgumentNullException("apiKey", "No Api Key provided.");
    // Tests the member, since the parameter was moved from in the initializer list and is null by
    // now.
    if (!_clock)
        throw Engine::ArgumentNullException("clock");
    _surveyApiClient = std::make_shared<SurveyApiClient>(sdk->Authenticator(), std::move(host), std::move(apiKey),
                                                         sdk->Environment().Runtime);
}

ISurveySystem::Result<Responses::GetSurveysResponse> SurveySystem::GetSurveysAsync(Requests::GetSurveysRequest request,
                                                                                   Engine::CancellationToken ct)
{
    using Answer = Responses::GetSurveysResponse;
    Engine::Task<Response<std::vector<Models::SurveyPayload>>> listing =
        _surveyApiClient->GetSurveysAsync(std::move(request), ct);
    // Reads _clock through this, so the system must still exist when the mapping runs.
    auto answer = [this](const std::vector<Models::SurveyPayload>& list)
    {
        // Read once for the whole list, so the filter and SurveyEntity's own expiry check use the
        // same time. With a second reading, a survey could pass the filter, expire in between and
        // make the constructor throw.
        Engine::DateTime now = _clock->UtcNow();
        std::vector<Models::SurveyEntity> surveys;
        for (const Models::SurveyPayload& payload : list)
        {
            std::optional<std::vector<Models::QuestionEntity>> questions;
            // An absent list stays absent, and SurveyEntity then refuses it just as it does an
            // empty one.
            if (payload.Questions)
            {
                questions.emplace();
                for (const Models::QuestionPayload& question : *payload.Questions)
                    questions->emplace_back(question.Id, question.Text, question.Type, question.Image, question.Options,
                                            question.IsHidden, question.IsRequired);
            }
            // Both reward maps are read ahead of the expiry test, so a malformed one throws even
            // when its survey has expired.
            std::optional<Models::RewardPreviewEntity::Amounts> items = payload.RewardPreview.Items();
            std::optional<Models::RewardPreviewEntity::Amounts> currencies = payload.RewardPreview.Currencies();
            // A survey that ran out is no longer on offer; it does not cost the player the others.
            if (!(payload.ExpireAt > now))
                continue;
            // A survey that is still running but breaks a rule, say one without a title, throws
            // here and ends the mapping, so no partial list is returned.
            surveys.emplace_back(payload.Id, payload.Title, payload.Description, std::move(questions), payload.ExpireAt,
                                 payload.CreatedAt, payload.HasReward,
                                 Models::RewardPreviewEntity(std::move(items), std::move(currencies)), now);
        }
        return Answer(std::move(surveys));
    };
    return Forward<Answer>(std::move(listing), std::move(answer));
}

ISurveySystem::Result<Responses::GenerateSurveyUrlResponse>
SurveySystem::GenerateSurveyUrlAsync(Requests::GenerateSurveyUrlRequest request, Engine::CancellationToken ct)
{
    using Answer = Responses::GenerateSurveyUrlResponse;
    // The facts were checked when the request's payload was built, so nothing is tested again
    // here.
    Engine::Task<Response<std::string>> generating = _surveyApiClient->GenerateSurveyUrlAsync(std::move(request), ct);
    return Forward<Answer>(std::move(generating), [](const std::string& link) { return Answer(link); });
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem
