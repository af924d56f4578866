/*
 * Fetches the server's clock with one GET request and hands it back through an out parameter.
 * GetServerTime builds the request from the SDK manager's host and token, yields until the task
 * ends and passes the body of a 200 answer to ParseServerTime. The manager's runtime must be set
 * before the routine starts, or nothing is sent.
 */
#include "PublisherSDK/BrisvaneServerManager.h"

#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvanePlatformManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/web/HttpClient.h"

#include <nlohmann/json.hpp>

// The reference is written after the wait as well, so the caller's variable must outlive the
// routine.
Engine::Routine BrisvaneServerManager::GetServerTime(int32_t& serverTime)
{
    // Set first, so each early exit below leaves -1.
    serverTime = -1;
    if (BrisvaneManager::runtime == nullptr)
        co_return;
    Engine::HttpRequest request =
        Engine::HttpRequest::Get("https://" + BrisvaneManager::settings.configServerHost + "/info");
    std::string signature;
    try
    {
        // If this throws, the request still goes out, with an empty X-SIGN header.
        signature = BrisvanePlatformManager::GetAppSignatureHash();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[BrisvaneServerManager] No app signature: {}", error.what());
    }
    request.Headers.push_back({"Authorization", "Bearer " + BrisvaneManager::appToken});
    request.Headers.push_back({"X-SIGN", signature});
    request.ConnectTimeoutSeconds = TimeoutSeconds;
    request.TimeoutSeconds = TimeoutSeconds;
    Engine::Task<Engine::HttpResponse> task =
        BrisvaneRemoteConfig::WebClient(*BrisvaneManager::runtime).Send(std::move(request));
    auto finished = Engine::WaitUntil{[task] { return task.IsCompleted(); }};
    co_await finished;
    if (!task.IsCompletedSuccessfully())
        co_return;
    const Engine::HttpResponse& response = task.Result();
    if (response.Succeeded() && response.StatusCode == 200)
        serverTime = ParseServerTime(response.Body);
}

int32_t BrisvaneServerManager::ParseServerTime(const std::string& body)
{
    try
    {
        nlohmann::json document = nlohmann::json::parse(body);
        if (!document.is_object())
            throw std::runtime_error("the answer is not an object");
        auto member = document.find("ts_int");
        // An answer without the member gives -1 with no error line, while a body such as [5]
        // throws above and is logged.
        if (member == document.end())
            return -1;
        return member->get<int32_t>();
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("Error parsing server response: {}", error.what());
        return -1;
    }
}
