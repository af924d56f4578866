/*
 * Checks that a URL is a store link, hands it to the platform launcher and passes the launcher's
 * answer on through MainThreadDispatcher. Refused links and bridge errors are reported directly,
 * before OpenLink returns, while the launcher's answers wait in the dispatcher's queue for a
 * drain.
 */
#include "AdNetwork/Core/NativeStore/UAStoreLauncher.h"

#include "AdNetwork/Core/MainThreadDispatcher.h"
#include "engine/core/Log.h"
#include "platform/android/AndroidException.h"
#include "platform/android/StoreLauncherStandIn.h"

#include <algorithm>
#include <memory>

namespace Zandori::AdService::Core::NativeStore
{

namespace
{

// Relays the launcher's answer, made on its own thread, to the main thread.
class StoreLauncherCallback : public Platform::StoreLauncherCallback
{
public:
    StoreLauncherCallback(UAStoreLauncher::TextCallback onSuccess, UAStoreLauncher::TextCallback onFailed)
        : _onSuccess(std::move(onSuccess)), _onFailed(std::move(onFailed))
    {
    }
    void onSuccess(const std::string& packageId) override
    {
        // Captures copies of the callback and the text, so the queued action does not depend on
        // this object or the launcher's string still existing.
        MainThreadDispatcher::RunOnMainThread(
            [callback = _onSuccess, packageId]
            {
                if (callback)
                    callback(packageId);
            });
    }
    void onFailed(const std::string& reason) override
    {
        MainThreadDispatcher::RunOnMainThread(
            [callback = _onFailed, reason]
            {
                if (callback)
                    callback(reason);
            });
    }

private:
    UAStoreLauncher::TextCallback _onSuccess;
    UAStoreLauncher::TextCallback _onFailed;
};

// Keeps the latest callback, and whatever its functions captured, alive until a later accepted
// link replaces it; an answer does not clear it.
std::shared_ptr<StoreLauncherCallback>& CurrentCallback()
{
    static std::shared_ptr<StoreLauncherCallback> callback;
    return callback;
}

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for most negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

bool UAStoreLauncher::IsStoreLink(const std::string& url)
{
    std::string lower = Lower(url);
    if (lower.starts_with("market://"))
        return lower.size() > 9;
    if (!lower.starts_with("https://"))
        return false;
    std::string rest = lower.substr(8);
    // From "play.google.com/store?id=x" the cut at the first '/' leaves "play.google.com"; with no
    // delimiter the whole rest is the host.
    std::string host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.find('@') != std::string::npos || host.find(':') != std::string::npos)
        return false; // no credentials or ports in a store link
    // The whole host must match, so a subdomain of a listed host fails. The host is in lower case
    // by now, so entries in StoreHosts must be too.
    return std::find(StoreHosts.begin(), StoreHosts.end(), host) != StoreHosts.end();
}

void UAStoreLauncher::OpenLink(Engine::Runtime& runtime, const std::string& url, TextCallback onSuccess,
                               TextCallback onFailed)
{
    auto fail = [&](const std::string& reason)
    {
        if (onFailed)
            onFailed(reason);
    };
    if (url.empty())
        return fail("URL is null or empty");
    if (!IsStoreLink(url))
        return fail("URL is not a store link");
    try
    {
        // Comes before the launcher call, so that a dispatcher is there to drain the answer.
        MainThreadDispatcher::Initialize(runtime);
        // Copied, not moved: fail still needs onFailed if a later line throws.
        auto callback = std::make_shared<StoreLauncherCallback>(onSuccess, onFailed);
        CurrentCallback() = callback;
        Platform::StoreLauncherStandIn* launcher = Platform::StoreLauncherStandIn::Find(runtime);
        if (launcher == nullptr)
            throw Platform::AndroidException(std::string("ClassNotFoundException: ") +
                                             Platform::StoreLauncherStandIn::LauncherClass);
        launcher->openLink(url, callback);
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[UAStoreLauncher] Bridge error: {}", error.what());
        fail(error.what());
    }
}

} // namespace Zandori::AdService::Core::NativeStore
