#pragma once
// Desktop stand-in for the publisher's Android plugin: registers its classes on the Android bridge
// ("com.Brisvane.BrisvaneJava", "com.Brisvane.BrisvaneActivity", "com.firebase.wrapper.FirebaseJavaWrapper")
// and answers them as the plugin would. Events, crash-report keys and the other calls are recorded for tests;
// the consent dialog answers "GooleCMPCallback" on the object "[Brisvane]" from a thread of its own, and the
// advertising-id lookup runs on another, as on a device. Outcomes are settings, so tests can make the plugin
// report another consent status, fail its lookup or be missing altogether (do not install it).
// One per runtime (Install); recorded calls are thread-safe to read.

#include "platform/android/AndroidBridge.h"

#include "engine/runtime/Runtime.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform
{

class PublisherPluginStandIn : public Engine::IRuntimeSubsystem
{
public:
    static constexpr const char* MainClass = "com.Brisvane.BrisvaneJava";
    static constexpr const char* ActivityClass = "com.Brisvane.BrisvaneActivity";
    static constexpr const char* AnalyticsClass = "com.firebase.wrapper.FirebaseJavaWrapper";
    static constexpr const char* SdkObjectName = "[Brisvane]";

    struct Settings
    {
        // What the consent dialog reports; empty: it never answers.
        std::string ConsentStatus = "Done";
        // Seconds before the dialog and the advertising-id lookup answer (from their own threads in any case).
        double AnswerDelaySeconds = 0.0;
        std::string AdvertisingId = "6f1c2d3e-4b5a-4c6d-8e7f-a0b1c2d3e4f5";
        bool AdvertisingLookupFails = false;
        std::string InstallStore = "com.android.vending";
        std::string SignatureHash = "3a9f04c2b17e55d0";
        std::string MessagingToken = "desktop-messaging-token";
        std::string ConsentString = "CPdesktop";
        std::string BuildVersionCode = "1";
    };

    struct SentEvent
    {
        std::string Name;
        std::string Json;
        std::string Fps;
    };

    struct AdRevenueReport
    {
        std::string AdType;
        double Revenue = 0.0;
        std::string NetworkName;
        std::string AdUnitIdentifier;
        bool Banner = false;
    };
    struct CustomLogEvent
    {
        std::string Name;
        // The bundle's entries as the plugin got them: [{"key", "put", "value"}, ...].
        std::string Bundle;
    };

    PublisherPluginStandIn(Engine::Runtime& runtime, Settings settings);
    ~PublisherPluginStandIn() override;
    PublisherPluginStandIn(const PublisherPluginStandIn&) = delete;
    PublisherPluginStandIn& operator=(const PublisherPluginStandIn&) = delete;

    // Registers the plugin on the runtime's bridge (made when needed); a second call returns the first.
    static PublisherPluginStandIn& Install(Engine::Runtime& runtime);
    static PublisherPluginStandIn& Install(Engine::Runtime& runtime, Settings settings);

    std::vector<SentEvent> Events() const;
    std::vector<std::string> EventNames() const;
    std::map<std::string, std::string> CrashReportKeys() const;
    std::string CrashReportUserId() const;
    // Tokens and game ids that "Init" was called with, in order.
    std::vector<std::pair<std::string, std::string>> InitCalls() const;
    std::vector<int64_t> LevelEnds() const;
    std::vector<AdRevenueReport> AdRevenues() const;
    std::vector<CustomLogEvent> CustomLogEvents() const;
    // While held, answers wait on their threads past the delay, so a test can see the state
    // before any answer; releasing lets them through.
    void HoldAnswers(bool hold) { _held = hold; }
    void ClearEvents();
    // How often the consent SDK's privacy-options form was asked for.
    int PrivacyOptionsShown() const;

private:
    void RegisterMainClass();
    void RegisterAnalyticsClass();
    // Runs `work` after the answer delay on a thread of the plugin's own.
    void AnswerLater(std::function<void()> work);

    AndroidBridge& _bridge;
    Settings _settings;
    int32_t _startTimestamp = 0;
    mutable std::mutex _mutex;
    std::vector<SentEvent> _events;
    std::map<std::string, std::string> _crashKeys;
    std::string _crashUserId;
    std::vector<std::pair<std::string, std::string>> _initCalls;
    std::vector<int64_t> _levelEnds;
    std::vector<AdRevenueReport> _adRevenues;
    std::vector<CustomLogEvent> _customLogEvents;
    std::string _sessionId;
    int32_t _eventSeq = 0;
    int _privacyOptionsShown = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<bool> _held{false};
    std::vector<std::thread> _threads;
};

} // namespace Platform
