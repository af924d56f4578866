#pragma once
// Opens the player's personal help page: checks the network and the publisher SDK, asks the
// help-request web API (configured by the remote configuration, used only over https) for a
// link with the game's and the device's facts, and opens it in the browser only when it is an
// https link on the API's own host or one of the allowed hosts. Every failure is one OnFailed
// message. Bound single by SupportProjectInstaller in the game-wide context; main thread only.

#include "Server/Services/SupportService/SupportApiClient.h"

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Runtime;
}

// Hosts besides the web API's own whose https links the support button may open (scene data of
// SupportProjectInstaller); a listed host also allows its subdomains.
struct SupportLinkHosts
{
    std::vector<std::string> Hosts;
};

class SupportService
{
public:
    static constexpr const char* ClassId = "SupportService";

    void Construct(Engine::Runtime& runtime, SupportLinkHosts* linkHosts);

    // The button's action: a press while a request runs is ignored.
    void Open();
    bool Opening() const { return _opening; }

    Engine::Event<const std::string&> OnFailed;

    // Whether the device has a network; the desktop's interfaces unless a test sets it.
    std::function<bool()> Reachable;

private:
    Engine::Task<> OpenAsync();
    // The client for the configuration as it stands: rebuilt when the configuration changed
    // since (it may arrive after the first press); none, with `error` set, when it is not https.
    Skyvarn::Server::Support::SupportApiClient* Client(std::string& error);
    bool MayOpen(const std::string& url) const;
    void Fail(const std::string& message);

    Engine::Runtime* _runtime = nullptr;
    SupportLinkHosts* _linkHosts = nullptr;
    bool _opening = false;
    std::unique_ptr<Skyvarn::Server::Support::SupportApiClient> _supportApiClient;
    std::string _clientHost, _clientKey, _apiHostName;
};
