#pragma once
// Opens a cross-promoted game's store page through the publisher's store launcher and relays its
// answer (package id or reason) to the main thread. Only store links pass: "market://" links and
// https links to a host of StoreHosts; anything else fails without reaching the launcher. One
// link is tracked at a time; a replaced callback still relays. Static; main thread.

#include "engine/runtime/Runtime.h"

#include <functional>
#include <string>
#include <vector>

namespace Zandori::AdService::Core::NativeStore
{

class UAStoreLauncher
{
public:
    using TextCallback = std::function<void(const std::string&)>;

    // Hosts whose https links count as store links; a setting.
    static inline std::vector<std::string> StoreHosts = {"play.google.com", "apps.apple.com", "itunes.apple.com"};

    static void OpenLink(Engine::Runtime& runtime, const std::string& url, TextCallback onSuccess,
                         TextCallback onFailed);
    static bool IsStoreLink(const std::string& url);
};

} // namespace Zandori::AdService::Core::NativeStore
