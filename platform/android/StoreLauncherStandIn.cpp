/*
 * Takes a link, records it and has a worker thread report the result to the caller's callback. The
 * mutex guards the address list and the worker list, and the destructor joins the workers that are
 * left.
 */
#include "platform/android/StoreLauncherStandIn.h"

#include "platform/android/AndroidBridge.h"

namespace Platform
{

StoreLauncherStandIn& StoreLauncherStandIn::Install(Engine::Runtime& runtime)
{
    if (auto* existing = Find(runtime))
        return *existing;
    return runtime.AddSubsystem(std::make_unique<StoreLauncherStandIn>(AndroidBridge::Ensure(runtime)));
}

StoreLauncherStandIn* StoreLauncherStandIn::Find(Engine::Runtime& runtime)
{
    return runtime.GetSubsystem<StoreLauncherStandIn>();
}

StoreLauncherStandIn::~StoreLauncherStandIn()
{
    WaitForWorkers();
}

void StoreLauncherStandIn::openLink(const std::string& url, std::shared_ptr<StoreLauncherCallback> callback)
{
    if (url.starts_with("https://"))
        _bridge.OpenUrl(url);
    std::lock_guard lock(_mutex);
    _opened.push_back(url);
    // The thread gets its own copy of the address and a share of the callback, so both outlive the
    // caller's variables.
    _workers.emplace_back(
        [url, callback]
        {
            if (!callback)
                return;
            size_t id = url.find("id=");
            if (id == std::string::npos)
            {
                callback->onFailed("No package id in link");
                return;
            }
            std::string package = url.substr(id + 3);
            package = package.substr(0, package.find('&'));
            callback->onSuccess(package);
        });
}

std::vector<std::string> StoreLauncherStandIn::Opened() const
{
    std::lock_guard lock(_mutex);
    return _opened;
}

void StoreLauncherStandIn::WaitForWorkers()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(_mutex);
        // Swapping empties the list, so no thread is joined twice, and joining outside the lock
        // lets a callback call Opened.
        workers.swap(_workers);
    }
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace Platform
