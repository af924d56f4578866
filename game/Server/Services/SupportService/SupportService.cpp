/*
 * Open checks that no request is running, then the network, the publisher SDK and the client, and
 * starts OpenAsync, which sends the facts, tests the returned link and hands it to the browser.
 * The client is built on demand from the remote configuration and kept, with the host name that
 * links are compared with, until host or key changes. `_opening` spans the request and keeps a
 * second one from starting. Failures, returned or thrown, end in OnFailed.
 */
#include "Server/Services/SupportService/SupportService.h"

#include "GameSystems/RemoteConfig/BrisvaneConfig.h"
#include "PublisherSDK/BrisvaneManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "platform/android/AndroidBridge.h"
#include "platform/network/NetworkReachability.h"

#include <algorithm>
#include <cctype>

namespace
{
using Skyvarn::Server::Support::GenerateHelpRequestUrlRequest;
using Skyvarn::Server::Support::GenerateHelpRequestUrlResponse;
using Skyvarn::Server::Support::HelpUrlPayload;
using Skyvarn::Server::Support::SupportApiClient;

std::string Lower(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The host of an https link, lower-cased; empty for anything else (another scheme, user info,
// no host).
std::string HttpsHost(const std::string& url)
{
    const std::string scheme = "https://";
    if (Lower(url.substr(0, scheme.size())) != scheme)
        return {};
    std::string rest = url.substr(scheme.size());
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string::npos ||
        authority.find_first_of(" \t\r\n\\") != std::string::npos)
        return {};
    size_t colon = authority.rfind(':');
    std::string host = colon == std::string::npos ? authority : authority.substr(0, colon);
    return Lower(host);
}

// An exception_ptr can be read only by rethrowing it. A null one must not get here, so both
// callers test for an error first.
std::string MessageOf(const std::exception_ptr& error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& caught)
    {
        return caught.what();
    }
    catch (...)
    {
        return "unknown error";
    }
}
} // namespace

void SupportService::Construct(Engine::Runtime& runtime, SupportLinkHosts* linkHosts)
{
    _runtime = &runtime;
    _linkHosts = linkHosts;
}

void SupportService::Fail(const std::string& message)
{
    OnFailed.Invoke(message);
}

SupportApiClient* SupportService::Client(std::string& error)
{
    const RemoteGameConfig::OmniraEnvironmentConfig& production = BrisvaneConfig::remoteConfig.omnira.production;
    // The bearer key and the device's ids go nowhere but over https.
    if (Lower(production.schema) != "https" || production.host.empty())
    {
        error = "The help service is not configured for https.";
        return nullptr;
    }
    std::string host = "https://" + production.host;
    // The key is compared too, since the client keeps its own copy. Replacing the client here does
    // not pull it from under a running request, because Open returns early while `_opening` is
    // set.
    if (!_supportApiClient || host != _clientHost || production.key != _clientKey)
    {
        _supportApiClient = std::make_unique<SupportApiClient>(*_runtime, host, production.key);
        _clientHost = host;
        _clientKey = production.key;
        // The configured host goes through the same parser as the links, so letter case and a port
        // do not spoil the comparison in MayOpen.
        _apiHostName = HttpsHost(host + "/");
    }
    return _supportApiClient.get();
}

bool SupportService::MayOpen(const std::string& url) const
{
    std::string host = HttpsHost(url);
    if (host.empty())
        return false;
    if (host == _apiHostName)
        return true;
    if (_linkHosts == nullptr)
        return false;
    for (const std::string& allowed : _linkHosts->Hosts)
    {
        std::string name = Lower(allowed);
        // The dot is part of the suffix: with "pages.example" listed, "eu.pages.example" passes
        // and "mypages.example" does not. Empty entries match nothing.
        if (!name.empty() && (host == name || (host.size() > name.size() && host.ends_with("." + name))))
            return true;
    }
    return false;
}

void SupportService::Open()
{
    if (_opening)
        return;
    bool reachable = Reachable ? Reachable() : Platform::NetworkReachability::IsReachable();
    if (!reachable)
    {
        Fail("No internet connection.");
        return;
    }
    if (!BrisvaneManager::initialized)
    {
        Fail("Service not ready.");
        return;
    }
    std::string error;
    // This call also refreshes `_supportApiClient`, which OpenAsync uses without a check, so it
    // has to come first.
    if (Client(error) == nullptr)
    {
        Engine::Log::Error("[{}] {}", ClassId, error);
        Fail(error);
        return;
    }
    // Nobody awaits this task, so OpenAsync has to catch and report its own exceptions.
    Engine::Task<> opening = OpenAsync();
    opening.Forget();
}

Engine::Task<> SupportService::OpenAsync()
{
    _opening = true;
    std::exception_ptr unexpected;
    try
    {
        std::optional<std::string> externalId = BrisvaneManager::externalDeviceId;
        // The payload's constructor throws on a blank external id, so an empty one is replaced to
        // let the request go out.
        if (externalId->empty())
            externalId = "N/A";
        HelpUrlPayload payload(BrisvaneManager::appVersion, BrisvaneManager::sessionId, BrisvaneManager::deviceIDFA,
                               externalId, BrisvaneManager::deviceId, BrisvaneManager::device,
                               BrisvaneManager::deviceOS);
        GenerateHelpRequestUrlRequest request(std::move(payload));
        Engine::Task<GenerateHelpRequestUrlResponse> asking = _supportApiClient->GenerateHelpRequestUrlAsync(request);
        GenerateHelpRequestUrlResponse response = co_await asking;
        if (response.Failed())
        {
            std::string message = MessageOf(response.Exception);
            Engine::Log::Error("[{}] Failed to generate support URL: {}", ClassId, message);
            Fail(message);
        }
        else if (!MayOpen(response.Url))
        {
            // The link comes from outside: only an https page of the help service's own hosts opens.
            std::string message = "The help link is not an https link of the help service.";
            Engine::Log::Error("[{}] Failed to generate support URL: {}", ClassId, message);
            Fail(message);
        }
        else if (!Platform::AndroidBridge::Ensure(*_runtime).OpenUrl(response.Url))
            Fail("The help page could not be opened.");
    }
    catch (...)
    {
        unexpected = std::current_exception();
    }
    if (unexpected)
    {
        std::string message = MessageOf(unexpected);
        Engine::Log::Error("[{}] Unexpected error: {}", ClassId, message);
        // Cleared before the event is raised, so the flag cannot stay set whatever a subscriber
        // does.
        _opening = false;
        Fail(message);
        co_return;
    }
    _opening = false;
}
