#include "BackendKit/Core/Systems/SurveySystem/SurveySystem.h"

#include "BackendKit/Core/IOmniraSDK.h"
#include "BackendKit/Core/Systems/SurveySystem/SurveyApiClient.h"
#include "BackendKit/Logger/ILogger.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/time/UtcClock.h"

#include <fmt/format.h>

namespace Zandori::Omnira::Core::Systems::SurveySystem
{

using Utility::Responses::Response;

SurveySystem::SurveySystem(IOmniraSDK* sdk, std::string host, std::string apiKey)
    : SurveySystem(sdk, std::move(host), std::move(apiKey), std::make_shared<Engine::SystemUtcClock>())
{
}

SurveySystem::SurveySystem(IOmniraSDK* sdk, std::string host, std::string apiKey,
                           std::shared_ptr<const Engine::IUtcClock> clock)
    : _clock(std::move(clock))
{
    if (sdk == nullptr)
        throw Engine::ArgumentNullException("sdk");
    _sdk = sdk;
    if (host.empty())
        throw Engine::ArgumentNullException("host", "No Survey host url provided.");
    if (apiKey.empty())
        throw Engine::ArgumentNullException("apiKey", "No Api Key provided.");
    if (!_clock)
        throw Engine::ArgumentNullException("clock");
    _authenticator = sdk->Authenticator();
    _logger = sdk->Logger();
    _surveyApiClient = std::make_shared<SurveyApiClient>(_authenticator, std::move(host), std::move(apiKey),
                                                         sdk->Environment().Runtime);
}

void SurveySystem::Initialize()
{
    _logger->Info(fmt::format("[{}] Initialized.", SystemId()));
}

void SurveySystem::Dispose()
{
    _logger->Info(fmt::format("[{}] Disposing: No managed resources that need explicit disposal here.", SystemId()));
}

ISurveySystem::Result<Responses::GetSurveysResponse> SurveySystem::GetSurveysAsync(Requests::GetSurveysRequest request,
                                                                                   Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::GetSurveysResponse;
    Engine::Task<Response<std::vector<Models::SurveyPayload>>> listing =
        _surveyApiClient->GetSurveysAsync(std::move(request), ct);
    Response<std::vector<Models::SurveyPayload>> list = co_await listing;
    if (list.Failed())
        co_return Response<Answer>(list.Exception());
    Engine::DateTime now = _clock->UtcNow();
    std::vector<Models::SurveyEntity> surveys;
    for (const Models::SurveyPayload& payload : list.Payload())
    {
        std::optional<std::vector<Models::QuestionEntity>> questions;
        if (payload.Questions)
        {
            questions.emplace();
            for (const Models::QuestionPayload& question : *payload.Questions)
                questions->emplace_back(question.Id, question.Text, question.Type, question.Image, question.Options,
                                        question.IsHidden, question.IsRequired);
        }
        std::optional<Models::RewardPreviewEntity::Amounts> items = payload.RewardPreview.Items();
        std::optional<Models::RewardPreviewEntity::Amounts> currencies = payload.RewardPreview.Currencies();
        // A survey that ran out is no longer on offer; it does not cost the player the others.
        if (!(payload.ExpireAt > now))
            continue;
        surveys.emplace_back(payload.Id, payload.Title, payload.Description, std::move(questions), payload.ExpireAt,
                             payload.CreatedAt, payload.HasReward,
                             Models::RewardPreviewEntity(std::move(items), std::move(currencies)), now);
    }
    co_return Response<Answer>(Answer(std::move(surveys)));
}

ISurveySystem::Result<Responses::GenerateSurveyUrlResponse>
SurveySystem::GenerateSurveyUrlAsync(Requests::GenerateSurveyUrlRequest request, Engine::CancellationToken ct)
{
    auto keepAlive = shared_from_this(); // lives until the call ends
    using Answer = Responses::GenerateSurveyUrlResponse;
    Engine::Task<Response<std::string>> generating = _surveyApiClient->GenerateSurveyUrlAsync(std::move(request), ct);
    Response<std::string> link = co_await generating;
    if (link.Failed())
        co_return Response<Answer>(link.Exception());
    co_return Response<Answer>(Answer(link.Payload()));
}

} // namespace Zandori::Omnira::Core::Systems::SurveySystem
