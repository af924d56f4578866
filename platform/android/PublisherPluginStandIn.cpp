/*
 * Answers bridge calls to three Java classes with lambdas that the constructor registers. Calls on
 * the game's side run such a lambda, which checks its arguments, then records them under _mutex or
 * returns a configured value; the public readers copy the records out under the same mutex.
 * Replies that a device would give later go through AnswerLater, which starts a thread per reply.
 * The lambdas and threads hold a pointer to this object, so the destructor first ends the threads
 * and then takes the classes off the bridge.
 */
#include "platform/android/PublisherPluginStandIn.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

#include <chrono>
#include <random>

namespace Platform
{

namespace
{
using Arguments = std::vector<AndroidValue>;

// Returns the argument at a zero-based index or throws, so a handler that reads its arguments
// before recording leaves no partial record. SendEvent called with two strings fails at index 2,
// and the message ends in "SendEvent expects a String argument 2". The size is tested first
// because the type test indexes the vector.
std::string TextArgument(const Arguments& arguments, size_t index, const char* method)
{
    if (index >= arguments.size() || !std::holds_alternative<std::string>(arguments[index]))
        throw AndroidException(std::string("[PublisherPluginStandIn] ") + method + " expects a String argument " +
                               std::to_string(index));
    return std::get<std::string>(arguments[index]);
}

// Builds 32 lowercase hex digits, one per draw: a draw of 27 gives 27 % 16 = 11, the digit 'b'.
// The generator's range is a multiple of 16, so the remainder favours no digit.
std::string RandomSessionId()
{
    std::random_device random;
    static const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i)
        id += digits[random() % 16];
    return id;
}
} // namespace

// The bridge and the settings must be in place before the body runs, because the registration
// methods use both, and some handlers copy their setting at that moment.
PublisherPluginStandIn::PublisherPluginStandIn(Engine::Runtime& runtime, Settings settings)
    : _bridge(AndroidBridge::Ensure(runtime)), _settings(std::move(settings))
{
    // Taken once, so repeated queries give the same start time. The cast makes the answer an
    // int32_t, the Java int alternative of AndroidValue.
    _startTimestamp = static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    RegisterMainClass();
    RegisterAnalyticsClass();
    _bridge.RegisterStaticMethod(ActivityClass, "getApplicationStartTimestamp",
                                 [this](const Arguments&) -> AndroidValue { return _startTimestamp; });
}

PublisherPluginStandIn::~PublisherPluginStandIn()
{
    // Set before joining: a waiting thread sees it at its next check and leaves without answering,
    // even while answers are held. Otherwise a held thread would keep the join below waiting.
    _stopping = true;
    std::vector<std::thread> threads;
    {
        // The threads are moved out so that the joins happen without the mutex. A reply that leads
        // back into a handler or reader needs _mutex and could not finish if it were held here.
        std::lock_guard lock(_mutex);
        threads = std::move(_threads);
    }
    for (std::thread& thread : threads)
        thread.join();
    // Comes after the joins, since a late advertising-id reply still writes static fields of
    // MainClass.
    for (const char* className : {MainClass, ActivityClass, AnalyticsClass})
        _bridge.RemoveClass(className);
}

PublisherPluginStandIn& PublisherPluginStandIn::Install(Engine::Runtime& runtime)
{
    return Install(runtime, Settings{});
}

PublisherPluginStandIn& PublisherPluginStandIn::Install(Engine::Runtime& runtime, Settings settings)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // An installed plugin keeps its own settings; those passed to a later call are dropped. Tests
    // that need other outcomes must pass them on the first Install.
    if (auto* existing = runtime.GetSubsystem<PublisherPluginStandIn>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<PublisherPluginStandIn>(runtime, std::move(settings)));
}

// Returns at once and leaves the reply to a new thread. It locks _mutex, which is not recursive,
// so a handler must not hold that mutex when calling it. Finished threads stay in _threads until
// the destructor joins them.
void PublisherPluginStandIn::AnswerLater(std::function<void()> work)
{
    std::lock_guard lock(_mutex);
    _threads.emplace_back(
        [this, work = std::move(work)]
        {
            auto due = std::chrono::steady_clock::now() + std::chrono::duration<double>(_settings.AnswerDelaySeconds);
            // Both conditions must clear. With a delay of 0.5 s, releasing the hold at 0.2 s still
            // waits until 0.5 s, while releasing at 2 s lets the reply through at the next
            // wake-up, about 2 ms later. With no delay and no hold the body is skipped.
            while (_held || std::chrono::steady_clock::now() < due)
            {
                if (_stopping)
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Checked again because the loop can end, or never run, without having looked at the
            // flag.
            if (!_stopping)
                work();
        });
}

void PublisherPluginStandIn::RegisterMainClass()
{
    AndroidBridge& bridge = _bridge;
    // Makes a handler that owns a copy of the string, so its answer is fixed at registration and
    // needs no lock.
    auto text = [](std::string value) { return [value](const Arguments&) -> AndroidValue { return value; }; };

    bridge.RegisterStaticMethod(MainClass, "Init",
                                [this](const Arguments& arguments) -> AndroidValue
                                {
                                    std::lock_guard lock(_mutex);
                                    // Both texts are read before the entry is added, so a bad
                                    // argument throws with the list and the session id unchanged.
                                    // Each accepted Init replaces the session id.
                                    _initCalls.emplace_back(TextArgument(arguments, 0, "Init"),
                                                            TextArgument(arguments, 1, "Init"));
                                    _sessionId = RandomSessionId();
                                    return {};
                                });
    bridge.RegisterStaticMethod(MainClass, "getSessionId",
                                [this](const Arguments&) -> AndroidValue
                                {
                                    std::lock_guard lock(_mutex);
                                    return _sessionId;
                                });
    bridge.RegisterStaticMethod(MainClass, "getEventSeq",
                                [this](const Arguments&) -> AndroidValue
                                {
                                    std::lock_guard lock(_mutex);
                                    return _eventSeq;
                                });
    bridge.RegisterStaticMethod(MainClass, "SendEvent",
                                [this](const Arguments& arguments) -> AndroidValue
                                {
                                    // Arguments are checked before the lock and the counter, so
                                    // rejected calls do not use up a sequence number. After three
                                    // accepted events getEventSeq answers 3.
                                    SentEvent event{TextArgument(arguments, 0, "SendEvent"),
                                                    TextArgument(arguments, 1, "SendEvent"),
                                                    TextArgument(arguments, 2, "SendEvent")};
                                    std::lock_guard lock(_mutex);
                                    _events.push_back(std::move(event));
                                    ++_eventSeq;
                                    return {};
                                });
    bridge.RegisterStaticMethod(MainClass, "getGDPRStatus", [](const Arguments&) -> AndroidValue { return 0; });
    bridge.RegisterStaticMethod(
        MainClass, "ShowGoogleCMPPopup",
        [this](const Arguments&) -> AndroidValue
        {
            // An empty status starts no thread at all. Otherwise the call returns before the
            // answer is sent, and the message carries the method name in exactly this spelling,
            // which a receiver has to match.
            if (!_settings.ConsentStatus.empty())
                AnswerLater([this]
                            { _bridge.SendMessage(SdkObjectName, "GooleCMPCallback", _settings.ConsentStatus); });
            return {};
        });
    bridge.RegisterStaticMethod(MainClass, "ShowGoogleUMPPrivacyOptions",
                                [this](const Arguments&) -> AndroidValue
                                {
                                    std::lock_guard lock(_mutex);
                                    ++_privacyOptionsShown;
                                    return {};
                                });
    bridge.RegisterStaticMethod(MainClass, "showRatePopup", [](const Arguments&) -> AndroidValue { return {}; });
    bridge.RegisterStaticMethod(MainClass, "getInstallStore", text(_settings.InstallStore));
    bridge.RegisterStaticMethod(MainClass, "getAppSignatureHash", text(_settings.SignatureHash));
    bridge.RegisterStaticMethod(MainClass, "getIABTCFPurposeConsents", text(_settings.ConsentString));
    bridge.RegisterStaticMethod(MainClass, "initializeFB", [](const Arguments&) -> AndroidValue { return {}; });
    bridge.RegisterStaticMethod(MainClass, "getBuildVersionCode", text(_settings.BuildVersionCode));
    bridge.RegisterStaticMethod(MainClass, "determineAdvertisingInfo",
                                [this](const Arguments&) -> AndroidValue
                                {
                                    // Fails before any field is touched, so CheckIdfa and IDFA
                                    // keep their earlier values.
                                    if (_settings.AdvertisingLookupFails)
                                        throw AndroidException(
                                            "[PublisherPluginStandIn] The advertising id service is not available");
                                    // Raised before the thread starts; the other way round, a
                                    // quick reply could clear the flag first and this line would
                                    // leave it true for good.
                                    _bridge.SetStaticField(MainClass, "CheckIdfa", true);
                                    AnswerLater(
                                        [this]
                                        {
                                            // The id is written before the flag drops, so code
                                            // that polls CheckIdfa until it is false finds the id
                                            // already there.
                                            _bridge.SetStaticField(MainClass, "IDFA", _settings.AdvertisingId);
                                            _bridge.SetStaticField(MainClass, "CheckIdfa", false);
                                        });
                                    return {};
                                });
    // Gives both fields a value from the start, so they can be read before any lookup: no lookup
    // running, no id yet.
    bridge.SetStaticField(MainClass, "CheckIdfa", false);
    bridge.SetStaticField(MainClass, "IDFA", std::string());
}

void PublisherPluginStandIn::RegisterAnalyticsClass()
{
    AndroidBridge& bridge = _bridge;
    bridge.RegisterStaticMethod(AnalyticsClass, "firebaseLevelEnd",
                                [this](const Arguments& arguments) -> AndroidValue
                                {
                                    // The type must match exactly: int64_t 5 is recorded, while
                                    // int32_t 5 throws, since the variant keeps Java int and long
                                    // apart.
                                    if (arguments.empty() || !std::holds_alternative<int64_t>(arguments[0]))
                                        throw AndroidException(
                                            "[PublisherPluginStandIn] firebaseLevelEnd expects a long");
                                    std::lock_guard lock(_mutex);
                                    _levelEnds.push_back(std::get<int64_t>(arguments[0]));
                                    return {};
                                });
    bridge.RegisterStaticMethod(AnalyticsClass, "crashlyticsCustomKey",
                                [this](const Arguments& arguments) -> AndroidValue
                                {
                                    std::string key = TextArgument(arguments, 0, "crashlyticsCustomKey");
                                    std::string value = TextArgument(arguments, 1, "crashlyticsCustomKey");
                                    std::lock_guard lock(_mutex);
                                    // A repeated key overwrites its earlier value, so the map
                                    // holds the latest value per key and not a history.
                                    _crashKeys[key] = value;
                                    return {};
                                });
    bridge.RegisterStaticMethod(AnalyticsClass, "crashlyticsSetUserId",
                                [this](const Arguments& arguments) -> AndroidValue
                                {
                                    std::string id = TextArgument(arguments, 0, "crashlyticsSetUserId");
                                    std::lock_guard lock(_mutex);
                                    _crashUserId = id;
                                    return {};
                                });
    bridge.RegisterStaticMethod(AnalyticsClass, "firebaseAdRevenue",
                                [this](const Arguments& arguments) -> AndroidValue
                                {
                                    // The count is tested first, which makes indexes 1 and 4 valid
                                    // for the type tests. The three strings are left to
                                    // TextArgument, which names the offending index.
                                    if (arguments.size() != 5 || !std::holds_alternative<double>(arguments[1]) ||
                                        !std::holds_alternative<bool>(arguments[4]))
                                        throw AndroidException("[PublisherPluginStandIn] firebaseAdRevenue expects "
                                                               "(String, double, String, String, boolean)");
                                    AdRevenueReport report{
                                        TextArgument(arguments, 0, "firebaseAdRevenue"), std::get<double>(arguments[1]),
                                        TextArgument(arguments, 2, "firebaseAdRevenue"),
                                        TextArgument(arguments, 3, "firebaseAdRevenue"), std::get<bool>(arguments[4])};
                                    std::lock_guard lock(_mutex);
                                    _adRevenues.push_back(std::move(report));
                                    return {};
                                });
    bridge.RegisterStaticMethod(AnalyticsClass, "firebaseCustomLogEvent",
                                [this](const Arguments& arguments) -> AndroidValue
                                {
                                    CustomLogEvent event{TextArgument(arguments, 0, "firebaseCustomLogEvent"),
                                                         TextArgument(arguments, 1, "firebaseCustomLogEvent")};
                                    std::lock_guard lock(_mutex);
                                    _customLogEvents.push_back(std::move(event));
                                    return {};
                                });
    bridge.RegisterStaticMethod(AnalyticsClass, "firebaseNotifications",
                                [](const Arguments&) -> AndroidValue { return {}; });
    // A local copy lets the handler capture the token alone, without a pointer to this object.
    std::string token = _settings.MessagingToken;
    bridge.RegisterStaticMethod(AnalyticsClass, "getFcmTokeForBrisvaneAnalytic",
                                [token](const Arguments&) -> AndroidValue { return token; });
}

std::vector<PublisherPluginStandIn::AdRevenueReport> PublisherPluginStandIn::AdRevenues() const
{
    // The returned copy is made before the lock is released, so it is a snapshot that later calls
    // do not change. The other readers work the same way.
    std::lock_guard lock(_mutex);
    return _adRevenues;
}

std::vector<PublisherPluginStandIn::CustomLogEvent> PublisherPluginStandIn::CustomLogEvents() const
{
    std::lock_guard lock(_mutex);
    return _customLogEvents;
}

std::vector<PublisherPluginStandIn::SentEvent> PublisherPluginStandIn::Events() const
{
    std::lock_guard lock(_mutex);
    return _events;
}

std::vector<std::string> PublisherPluginStandIn::EventNames() const
{
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    // One name per event in order of arrival, with duplicates kept, so tests can compare whole
    // sequences.
    for (const SentEvent& event : _events)
        names.push_back(event.Name);
    return names;
}

std::map<std::string, std::string> PublisherPluginStandIn::CrashReportKeys() const
{
    std::lock_guard lock(_mutex);
    return _crashKeys;
}

std::string PublisherPluginStandIn::CrashReportUserId() const
{
    std::lock_guard lock(_mutex);
    return _crashUserId;
}

std::vector<std::pair<std::string, std::string>> PublisherPluginStandIn::InitCalls() const
{
    std::lock_guard lock(_mutex);
    return _initCalls;
}

std::vector<int64_t> PublisherPluginStandIn::LevelEnds() const
{
    std::lock_guard lock(_mutex);
    return _levelEnds;
}

} // namespace Platform

namespace Platform
{

void PublisherPluginStandIn::ClearEvents()
{
    std::lock_guard lock(_mutex);
    // Clears the event list only. The sequence counter runs on: after three events and a clear,
    // the next one makes getEventSeq answer 4.
    _events.clear();
}

int PublisherPluginStandIn::PrivacyOptionsShown() const
{
    std::lock_guard lock(_mutex);
    return _privacyOptionsShown;
}

} // namespace Platform
