/*
 * Gathers facts about this machine from its id files, uname and the locale variables, and keeps
 * them as fields of one runtime subsystem. The constructor fills the fields once. Ensure adds the
 * object on first use and then ties the bridge's locale query to it, so Java-style callers and
 * direct readers see the same language field.
 */
#include "platform/android/DeviceFacts.h"

#include "platform/android/AndroidBridge.h"

#include "engine/core/MainThread.h"
#include "engine/core/string/Md5.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace Platform
{

namespace
{
std::string MachineId()
{
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    {
        std::ifstream in(path);
        std::string id;
        if (in >> id && !id.empty())
            return id;
    }
    std::random_device random;
    return std::to_string(random()) + std::to_string(random());
}

std::string LanguageOfEnvironment()
{
    // The first variable that is set and not empty decides, in the POSIX order of precedence:
    // LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        std::string text(value);
        // Drops territory, encoding and modifier: "de_DE.UTF-8" gives "de", and "C.UTF-8" gives
        // "C", which becomes "en" below. With no separator the whole text is kept.
        std::string code = text.substr(0, text.find_first_of("_.@"));
        if (code == "C" || code == "POSIX")
            return "en";
        return code;
    }
    return {};
}
} // namespace

DeviceFacts::DeviceFacts()
{
    utsname system{};
    if (::uname(&system) == 0)
    {
        DeviceModel = std::string("Desktop ") + system.machine;
        OperatingSystem = std::string(system.sysname) + " " + system.release;
    }
    else
    {
        DeviceModel = "Desktop";
        OperatingSystem = "Linux";
    }
    // Not the machine id itself: the id leaves the device with every analytics event.
    UniqueDeviceId = Engine::Md5::HexOf("birdtown-device:" + MachineId()).value_or("0123456789abcdef0123456789abcdef");
    SystemLanguage = LanguageOfEnvironment();
    LocaleLanguage = SystemLanguage;
}

DeviceFacts& DeviceFacts::Ensure(Engine::Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto* existing = runtime.GetSubsystem<DeviceFacts>())
        return *existing;
    DeviceFacts& facts = runtime.AddSubsystem(std::make_unique<DeviceFacts>());
    // The bridge has no Java objects, so Locale.getDefault().getLanguage() is one static call.
    AndroidBridge::Ensure(runtime).RegisterStaticMethod("java.util.Locale", "getDefault().getLanguage",
                                                        [&runtime](const std::vector<AndroidValue>&) -> AndroidValue
                                                        {
                                                            // Looked up at call time instead of held by
                                                            // reference, so the answer follows later changes to
                                                            // the field and is an empty string once the
                                                            // subsystem is gone.
                                                            DeviceFacts* current = runtime.GetSubsystem<DeviceFacts>();
                                                            return current != nullptr ? current->LocaleLanguage
                                                                                      : std::string();
                                                        });
    return facts;
}

} // namespace Platform
