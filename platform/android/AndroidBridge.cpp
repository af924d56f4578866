#include "platform/android/AndroidBridge.h"

#include "platform/android/AndroidMessageReceiver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"

namespace Platform
{

namespace
{
// Indexed by the variant's active alternative, so the names must stay in the order of
// AndroidValue's types; a type added there needs its name at the same position here.
const char* TypeName(const AndroidValue& value)
{
    static const char* names[] = {"void", "boolean", "int", "long", "float", "double", "String"};
    return names[value.index()];
}

// The type must match exactly, with no conversion. A method that returns an int but is read
// through CallStaticString throws with "gave int, not String".
template <typename T> T Expect(const AndroidValue& value, const std::string& what, const char* expected)
{
    if (const T* typed = std::get_if<T>(&value))
        return *typed;
    throw AndroidException("[AndroidBridge] " + what + " gave " + TypeName(value) + ", not " + expected);
}
} // namespace

AndroidBridge::AndroidBridge(Engine::Runtime& runtime) : _runtime(runtime) {}

AndroidBridge::~AndroidBridge()
{
    std::lock_guard lock(_mutex);
    *_alive = false;
}

AndroidBridge& AndroidBridge::Ensure(Engine::Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto* existing = runtime.GetSubsystem<AndroidBridge>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<AndroidBridge>(runtime));
}

void AndroidBridge::RegisterStaticMethod(const std::string& className, const std::string& method, StaticMethod handler)
{
    std::lock_guard lock(_mutex);
    _methods[{className, method}] = std::move(handler);
}

void AndroidBridge::RegisterActivity(const std::string& className, Activity handler)
{
    std::lock_guard lock(_mutex);
    _activities[className] = std::move(handler);
}

void AndroidBridge::SetStaticField(const std::string& className, const std::string& field, AndroidValue value)
{
    std::lock_guard lock(_mutex);
    _fields[{className, field}] = std::move(value);
}

// Classes have no list of their own: one exists as long as a method, a field or an activity is
// registered under its name.
bool AndroidBridge::HasClass(const std::string& className) const
{
    std::lock_guard lock(_mutex);
    for (const auto& [key, handler] : _methods)
        if (key.first == className)
            return true;
    for (const auto& [key, value] : _fields)
        if (key.first == className)
            return true;
    return _activities.count(className) != 0;
}

void AndroidBridge::RemoveClass(const std::string& className)
{
    std::lock_guard lock(_mutex);
    std::erase_if(_methods, [&](const auto& entry) { return entry.first.first == className; });
    std::erase_if(_fields, [&](const auto& entry) { return entry.first.first == className; });
    _activities.erase(className);
}

AndroidValue AndroidBridge::CallStatic(const std::string& className, const std::string& method,
                                       std::vector<AndroidValue> arguments)
{
    StaticMethod handler;
    {
        std::lock_guard lock(_mutex);
        auto it = _methods.find({className, method});
        if (it == _methods.end())
        {
            // Worked out only on failure, to choose which of the two messages the exception
            // carries.
            bool classKnown = false;
            for (const auto& [key, unused] : _methods)
                classKnown = classKnown || key.first == className;
            throw AndroidException(classKnown ? "[AndroidBridge] No static method " + method + " in " + className
                                              : "[AndroidBridge] No class " + className);
        }
        // The copy keeps the handler alive while it runs, even if RemoveClass or a new
        // registration drops the stored one meanwhile.
        handler = it->second;
        // Recorded before the handler runs, so a call that throws still counts, while a failed
        // lookup leaves no record. The arguments are copied because the handler still needs them.
        _calls.push_back({className, method, arguments});
    }
    try
    {
        return handler(arguments);
    }
    catch (const AndroidException&)
    {
        // Already the promised type, so it passes unchanged instead of being wrapped in a second
        // message.
        throw;
    }
    catch (const std::exception& error)
    {
        // Adds the class and method to the handler's own text, so the caller has one exception
        // type to catch. Something thrown that is not a std::exception passes through as it is.
        throw AndroidException("[AndroidBridge] " + className + "." + method + " threw: " + error.what());
    }
}

std::string AndroidBridge::CallStaticString(const std::string& className, const std::string& method,
                                            std::vector<AndroidValue> arguments)
{
    AndroidValue result = CallStatic(className, method, std::move(arguments));
    return Expect<std::string>(result, className + "." + method, "String");
}

int32_t AndroidBridge::CallStaticInt(const std::string& className, const std::string& method,
                                     std::vector<AndroidValue> arguments)
{
    AndroidValue result = CallStatic(className, method, std::move(arguments));
    return Expect<int32_t>(result, className + "." + method, "int");
}

AndroidValue AndroidBridge::GetStaticField(const std::string& className, const std::string& field) const
{
    std::lock_guard lock(_mutex);
    auto it = _fields.find({className, field});
    if (it == _fields.end())
        throw AndroidException("[AndroidBridge] No static field " + field + " in " + className);
    // Copied while the lock is held, so a later SetStaticField does not alter what the caller got.
    return it->second;
}

bool AndroidBridge::GetStaticBool(const std::string& className, const std::string& field) const
{
    return Expect<bool>(GetStaticField(className, field), className + "." + field, "boolean");
}

std::string AndroidBridge::GetStaticString(const std::string& className, const std::string& field) const
{
    return Expect<std::string>(GetStaticField(className, field), className + "." + field, "String");
}

void AndroidBridge::StartActivity(const AndroidIntent& intent)
{
    Activity activity;
    {
        std::lock_guard lock(_mutex);
        auto it = _activities.find(intent.ClassName);
        if (it == _activities.end())
            throw AndroidException("[AndroidBridge] No activity " + intent.ClassName);
        activity = it->second;
        // Filed under the method name "startActivity" with the action as its only argument, so
        // CallCount(className, "startActivity") gives the number of starts.
        _calls.push_back({intent.ClassName, "startActivity", {intent.Action}});
    }
    // Runs on the caller's thread, and what the handler throws is not wrapped as it is in
    // CallStatic.
    activity(intent);
}

void AndroidBridge::SendMessage(const std::string& objectName, const std::string& method, const std::string& text)
{
    // The strings are captured by value, since the caller's may be gone by the time the message is
    // delivered.
    PostToMainThread([this, objectName, method, text] { Deliver(objectName, method, text); });
}

void AndroidBridge::PostToMainThread(std::function<void()> work)
{
    // Held weakly, so queued work does not prolong the flag's life. An expired flag and a false
    // one both drop the work, and the captured this is used only after that check.
    std::weak_ptr<bool> alive = _alive;
    _runtime.MainThread().Post(
        [alive, work = std::move(work)]
        {
            if (auto flag = alive.lock(); flag && *flag)
                work();
        });
}

void AndroidBridge::Deliver(const std::string& objectName, const std::string& method, const std::string& text)
{
    // An object in the persistent scene wins over one of the same name in the active scene.
    Engine::GameObject* target = _runtime.Scenes().PersistentScene().Find(objectName);
    if (target == nullptr)
        if (Engine::Scene* active = _runtime.Scenes().ActiveScene())
            target = active->Find(objectName);
    if (target == nullptr)
    {
        Engine::Log::Warning("[AndroidBridge] No object named {} for the message {}", objectName, method);
        return;
    }
    bool handled = false;
    // The call stands to the left of ||, so every receiver gets the message even after one has
    // handled it. With the operands swapped, the first true would cut off the rest.
    for (IAndroidMessageReceiver* receiver : target->GetComponents<IAndroidMessageReceiver>())
        handled = receiver->ReceiveAndroidMessage(AndroidMessageKey(), method, text) || handled;
    if (!handled)
        Engine::Log::Warning("[AndroidBridge] The object {} has no receiver for {}", objectName, method);
}

bool AndroidBridge::OpenUrl(const std::string& url)
{
    std::shared_ptr<IUrlOpener> opener;
    {
        std::lock_guard lock(_mutex);
        // Recorded before the opener is asked, so refused addresses are listed too.
        _openedUrls.push_back(url);
        // Shared ownership keeps this opener alive until Open returns, even if SetUrlOpener
        // replaces it meanwhile.
        opener = _urlOpener;
    }
    // Outside the lock: starting the opener's process takes a while.
    return opener != nullptr && opener->Open(url);
}

void AndroidBridge::SetUrlOpener(std::shared_ptr<IUrlOpener> opener)
{
    std::lock_guard lock(_mutex);
    _urlOpener = std::move(opener);
}

std::vector<std::string> AndroidBridge::OpenedUrls() const
{
    std::lock_guard lock(_mutex);
    return _openedUrls;
}

// A snapshot: calls made afterwards do not appear in it.
std::vector<AndroidBridge::CallRecord> AndroidBridge::Calls() const
{
    std::lock_guard lock(_mutex);
    return _calls;
}

// Both names must match exactly; the arguments play no part, so the same method called with
// different values counts each time.
size_t AndroidBridge::CallCount(const std::string& className, const std::string& method) const
{
    std::lock_guard lock(_mutex);
    size_t count = 0;
    for (const CallRecord& call : _calls)
        count += call.ClassName == className && call.Method == method ? 1 : 0;
    return count;
}

} // namespace Platform
