#pragma once
// What the Android runtime would tell the game about the device and the installed app, filled with
// desktop values that are never empty: app version and package id, device model, operating system, a
// stable unique device id, the system language and the locale's language code. Tests change the fields.
// One per runtime (Ensure), which also answers the locale query on the Android bridge. Main thread only.

#include "engine/core/Event.h"
#include "engine/runtime/Runtime.h"

#include <string>

namespace Platform
{

class DeviceFacts : public Engine::IRuntimeSubsystem
{
public:
    // Desktop values: this machine's name and system, an id derived from its machine id, $LANG's language.
    DeviceFacts();

    static DeviceFacts& Ensure(Engine::Runtime& runtime);

    std::string AppVersion = "1.0.0";
    std::string PackageName = "com.birdtown.game";
    std::string DeviceModel;
    std::string OperatingSystem;
    std::string UniqueDeviceId;
    // Two-letter code of the system language ("en", "de"); empty when the system does not say.
    std::string SystemLanguage;
    // The default locale's language code, as "java.util.Locale" reports it.
    std::string LocaleLanguage;
    // The link the app was opened by, or the last one handed over while it ran; empty when it was
    // started normally. On the desktop it comes from --deeplink (DeepLinkChannel).
    std::string LaunchUrl;
    // Raised on the main thread when a link reaches the running app; LaunchUrl already holds it.
    Engine::Event<const std::string&> DeepLinkActivated;
    bool IsTablet = false;
    bool IsDebugBuild = false;
};

} // namespace Platform
