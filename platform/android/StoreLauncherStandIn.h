#pragma once
// Desktop stand-in for the publisher's store launcher ("com.ua.toolkit.UAStoreLauncher"): openLink
// records the address, opens an https link with the system's URL opener (AndroidBridge::OpenUrl;
// a "market://" link has no opener on a desktop) and answers from a worker thread, onSuccess with
// the package id of a store link ("id=" of its query) or onFailed when it has none.
// One per runtime (Install); absent until installed, as a missing plugin class. openLink on the
// main thread, the rest thread-safe.

#include "platform/android/StoreLauncherCallback.h"

#include "engine/runtime/Runtime.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform
{

class AndroidBridge;

class StoreLauncherStandIn : public Engine::IRuntimeSubsystem
{
public:
    explicit StoreLauncherStandIn(AndroidBridge& bridge) : _bridge(bridge) {}

    static constexpr const char* LauncherClass = "com.ua.toolkit.UAStoreLauncher";

    static StoreLauncherStandIn& Install(Engine::Runtime& runtime);
    // The installed launcher, or null (the class is missing).
    static StoreLauncherStandIn* Find(Engine::Runtime& runtime);
    ~StoreLauncherStandIn() override;

    void openLink(const std::string& url, std::shared_ptr<StoreLauncherCallback> callback);
    std::vector<std::string> Opened() const;
    void WaitForWorkers();

private:
    AndroidBridge& _bridge;
    mutable std::mutex _mutex;
    std::vector<std::string> _opened;
    std::vector<std::thread> _workers;
};

} // namespace Platform
