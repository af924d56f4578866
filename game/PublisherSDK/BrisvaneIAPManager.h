#pragma once
// Purchase analytics: a delivered store purchase becomes "iap" (a new purchase, with its revenue tracked by the
// attribution SDK unless the publisher's server forwards it) or "iap_restore" (a non-consumable bought over an
// hour ago, or a transaction id already counted). The ids counted are kept in "brisvane_iap_transactions",
// compared whole and bounded to the newest MaxLoggedTransactions. Static; main thread only.

#include "PublisherSDK/BrisvaneProductInfo.h"

#include "engine/core/Routine.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

class BrisvaneIAPManager
{
public:
    static constexpr const char* TransactionsKey = "brisvane_iap_transactions";
    static constexpr const char* Separator = " : ";
    static constexpr size_t MaxLoggedTransactions = 200;
    static constexpr int64_t RestoreAgeSeconds = 3600;

    // Waits for the SDK's start-up, then ProcessIAPEvent.
    static Engine::Routine SendIAPRoutine(Platform::StorePurchase purchase, std::string placement);
    static void ProcessIAPEvent(const BrisvaneProductInfo& info);
    static BrisvaneProductInfo MakeProductInfo(const Platform::StorePurchase& purchase, const std::string& placement);
    // The token of the first "product:token" entry for `productId`; empty when none matches.
    static std::string GetEventIdFromProductId(const std::string& productId,
                                               const std::optional<std::vector<std::string>>& tokens);
    // True, and the id logged, the first time an id is seen.
    static bool NewIAPTransaction(const std::string& transactionId);
    // The receipt's signed data ("json" and "signature" of its "Payload"), and its purchase time in Unix seconds.
    struct ReceiptData
    {
        std::optional<std::string> json;
        std::optional<std::string> signature;
        std::optional<int64_t> purchaseTimeSeconds;
    };
    static ReceiptData ReadReceipt(const std::optional<std::string>& receipt);
};
