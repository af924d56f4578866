#pragma once
// Desktop stand-in for the engine's bridge to the Android runtime. Java classes are names: static
// methods and static fields of a class are C++ handlers and values that a plugin stand-in registers
// (PublisherPluginStandIn), activities are handlers started by explicit intents, and messages the
// Java side sends to a game object by name are queued to the main thread and handed there to the
// object's IAndroidMessageReceiver components. Calling a class, method or field nobody registered
// throws AndroidException, as a missing Java class would.
// One per runtime (Ensure). Calls, fields, messages and posts are thread-safe, since plugin code
// calls back from its own threads; handlers run on the calling thread, outside the bridge's lock.

#include "platform/android/AndroidException.h"
#include "platform/android/AndroidIntent.h"
#include "platform/android/AndroidValue.h"
#include "platform/desktop/IUrlOpener.h"

#include "engine/runtime/Runtime.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Platform
{

class AndroidBridge : public Engine::IRuntimeSubsystem
{
public:
    using StaticMethod = std::function<AndroidValue(const std::vector<AndroidValue>& arguments)>;
    using Activity = std::function<void(const AndroidIntent& intent)>;

    // A call the bridge passed to a handler, for tests and diagnostics.
    struct CallRecord
    {
        std::string ClassName;
        std::string Method;
        std::vector<AndroidValue> Arguments;
    };

    explicit AndroidBridge(Engine::Runtime& runtime);
    ~AndroidBridge() override;
    AndroidBridge(const AndroidBridge&) = delete;
    AndroidBridge& operator=(const AndroidBridge&) = delete;

    static AndroidBridge& Ensure(Engine::Runtime& runtime);

    // The Java side: what a plugin stand-in registers. A later registration replaces an earlier one.
    void RegisterStaticMethod(const std::string& className, const std::string& method, StaticMethod handler);
    void RegisterActivity(const std::string& className, Activity handler);
    void SetStaticField(const std::string& className, const std::string& field, AndroidValue value);
    bool HasClass(const std::string& className) const;
    // Forgets the class's methods, fields and activity (a plugin going away).
    void RemoveClass(const std::string& className);

    // The C++ side. CallStatic throws AndroidException for an unknown class or method, and passes on
    // what the handler throws as an AndroidException.
    AndroidValue CallStatic(const std::string& className, const std::string& method,
                            std::vector<AndroidValue> arguments = {});
    std::string CallStaticString(const std::string& className, const std::string& method,
                                 std::vector<AndroidValue> arguments = {});
    int32_t CallStaticInt(const std::string& className, const std::string& method,
                          std::vector<AndroidValue> arguments = {});
    // Throws AndroidException when the field is not set or holds another type.
    AndroidValue GetStaticField(const std::string& className, const std::string& field) const;
    bool GetStaticBool(const std::string& className, const std::string& field) const;
    std::string GetStaticString(const std::string& className, const std::string& field) const;
    // Starts the activity the intent names; throws AndroidException when there is none.
    void StartActivity(const AndroidIntent& intent);

    // The Java side calling into the game: delivered in the next dispatcher drain, on the main thread,
    // to the IAndroidMessageReceiver components of the first active object named `objectName` (the
    // persistent objects first, then the active scene). Undeliverable messages are logged and dropped.
    void SendMessage(const std::string& objectName, const std::string& method, const std::string& text);
    // Work from a plugin thread for the main thread, run in order in the next dispatcher drain.
    void PostToMainThread(std::function<void()> work);

    // The system's URL opener (browser or the registered app): every address is recorded, then handed
    // to the installed opener; with none installed (tests) it is only recorded. The desktop app
    // installs SystemUrlOpener. False when the opener refused it or there is none.
    bool OpenUrl(const std::string& url);
    std::vector<std::string> OpenedUrls() const;
    void SetUrlOpener(std::shared_ptr<IUrlOpener> opener);

    std::vector<CallRecord> Calls() const;
    size_t CallCount(const std::string& className, const std::string& method) const;

private:
    void Deliver(const std::string& objectName, const std::string& method, const std::string& text);

    Engine::Runtime& _runtime;
    // Messages and posts hold this, so work queued by a plugin thread after the bridge is gone is dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    mutable std::mutex _mutex;
    std::map<std::pair<std::string, std::string>, StaticMethod> _methods;
    std::map<std::pair<std::string, std::string>, AndroidValue> _fields;
    std::map<std::string, Activity> _activities;
    std::vector<CallRecord> _calls;
    std::vector<std::string> _openedUrls;
    std::shared_ptr<IUrlOpener> _urlOpener;
};

} // namespace Platform
