/*
 * Turns the API client's answers into what the game consumes. A config fetch is awaited, mapped
 * into an entity and a config and wrapped in a response, and an AdSystemException on that path
 * becomes a failed response. The report methods hand back the client's own task, so a failure
 * there reaches whoever awaits it.
 */
#include "AdNetwork/Core/AdService.h"

#include "AdNetwork/AdSystemException.h"
#include "AdNetwork/Core/AdApiClient.h"
#include "AdNetwork/Models/AdEntityMapper.h"

namespace Zandori::AdService::Core
{

AdService::AdService(Engine::HttpClient& httpClient, const std::string& gameCode, AdEnvironment environment)
{
    // Checked before the client is built, so no client ever exists with an empty code.
    if (gameCode.empty())
        throw AdSystemException("[AdService] Game code cannot be null or empty.");
    _gameCode = gameCode;
    _apiClient = std::make_unique<AdApiClient>(httpClient, gameCode, environment);
}

Engine::Task<Responses::AdConfigResponse> AdService::GetAdConfigAsync(Requests::AdConfigRequest request,
                                                                      Engine::CancellationToken token)
{
    // Carries the exception out of the handler; the success path returns from inside the try and
    // leaves it null.
    std::exception_ptr failure;
    try
    {
        Engine::Task<Models::Payloads::AdConfigPayload> fetching =
            _apiClient->GetConfigAsync(std::move(request), token);
        Models::Payloads::AdConfigPayload payload = co_await fetching;
        // Mapping happens inside the try, so an AdSystemException thrown by the mapper also ends
        // as a failed response.
        auto [entity, config] = Models::AdEntityMapper::MapAdConfig(payload);
        co_return Responses::AdConfigResponse(std::move(entity), std::move(config));
    }
    catch (const AdSystemException&)
    {
        // Exceptions of other types are not caught here and leave through the task.
        failure = std::current_exception();
    }
    co_return Responses::AdConfigResponse(failure);
}

Engine::Task<> AdService::SendImpressionEventAsync(Requests::AnalyticsEventRequest request,
                                                   Engine::CancellationToken token)
{
    return _apiClient->SendImpressionEventAsync(std::move(request), token);
}

Engine::Task<> AdService::SendClickEventAsync(Requests::AnalyticsEventRequest request, Engine::CancellationToken token)
{
    return _apiClient->SendClickEventAsync(std::move(request), token);
}

Engine::Task<> AdService::SendFailureEventAsync(Requests::AnalyticsEventRequest request,
                                                Engine::CancellationToken token)
{
    return _apiClient->SendFailureEventAsync(std::move(request), token);
}

Engine::Task<> AdService::SendUserPreferenceAsync(Requests::UserPreferenceRequest request,
                                                  Engine::CancellationToken token)
{
    return _apiClient->SendUserPreferenceAsync(std::move(request), token);
}

} // namespace Zandori::AdService::Core
