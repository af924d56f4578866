/*
 * Turns a store purchase into one analytics event, either a new purchase or a restore.
 * SendIAPRoutine waits for the SDK to start, MakeProductInfo copies the purchase's fields, and
 * ProcessIAPEvent builds a JSON context from them, the configured tokens and the signed data found
 * by ReadReceipt. The purchase's age and the stored list of transaction ids decide between the two
 * events. Only a new purchase can go on to revenue tracking here, and only when the server does
 * not forward it.
 */
#include "PublisherSDK/BrisvaneIAPManager.h"

#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneManager.h"
#include "PublisherSDK/BrisvaneRemoteConfig.h"

#include "platform/attribution/AttributionSdkStandIn.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace
{
// Makes dump write U+FFFD for invalid UTF-8. The default handler throws, which would lose the
// whole event over one bad byte.
constexpr auto Replace = nlohmann::json::error_handler_t::replace;

// "a : b" gives "a" and "b". An empty text gives one empty id, not an empty list.
std::vector<std::string> SplitLog(const std::string& text)
{
    std::vector<std::string> ids;
    const std::string separator = BrisvaneIAPManager::Separator;
    size_t begin = 0;
    while (true)
    {
        size_t end = text.find(separator, begin);
        ids.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos)
            return ids;
        begin = end + separator.size();
    }
}
} // namespace

// Takes its arguments by value: the frame keeps them through the wait, when the caller's objects
// may be gone.
Engine::Routine BrisvaneIAPManager::SendIAPRoutine(Platform::StorePurchase purchase, std::string placement)
{
    auto ready = Engine::WaitUntil{[] { return BrisvaneManager::initialized; }};
    co_await ready;
    // A failure while building or sending the report ends as a log line instead of leaving the
    // coroutine.
    try
    {
        ProcessIAPEvent(MakeProductInfo(purchase, placement));
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[BrisvaneIAPManager] The purchase of {} could not be reported: {}", purchase.Product.Id,
                           error.what());
    }
}

BrisvaneProductInfo BrisvaneIAPManager::MakeProductInfo(const Platform::StorePurchase& purchase,
                                                        const std::string& placement)
{
    BrisvaneProductInfo info;
    info.productId = purchase.Product.Id;
    info.currencyCode = purchase.Product.CurrencyCode;
    info.price = purchase.Product.Price;
    info.transactionId = purchase.TransactionId;
    info.receipt = purchase.Receipt;
    info.placement = placement;
    info.productType = purchase.Product.Type;
    return info;
}

// Unwraps JSON inside JSON: the receipt's Payload is a text holding an object, whose "json" member
// is again a text holding an object with the purchase time. A step that fails returns what was
// found so far, so a result can be partly filled.
BrisvaneIAPManager::ReceiptData BrisvaneIAPManager::ReadReceipt(const std::optional<std::string>& receipt)
{
    ReceiptData data;
    if (!receipt)
        return data;
    // With exceptions off, malformed text yields a discarded value, which is_object() rejects like
    // any other non-object.
    nlohmann::json document = nlohmann::json::parse(*receipt, nullptr, false);
    if (!document.is_object())
        return data;
    auto payloadMember = document.find("Payload");
    if (payloadMember == document.end() || !payloadMember->is_string())
    {
        // Still reported, only without the signed data.
        Engine::Log::Warning("[BrisvaneIAPManager] The receipt has no Payload");
        return data;
    }
    nlohmann::json payload = nlohmann::json::parse(payloadMember->get<std::string>(), nullptr, false);
    if (!payload.is_object())
        return data;
    if (auto json = payload.find("json"); json != payload.end() && json->is_string())
        data.json = json->get<std::string>();
    if (auto signature = payload.find("signature"); signature != payload.end() && signature->is_string())
        data.signature = signature->get<std::string>();
    if (data.json)
    {
        // The purchase time is divided down from milliseconds and rounded to the nearest second:
        // 1499 gives 1, 1500 gives 2. A value that is not an integer is ignored.
        nlohmann::json signedData = nlohmann::json::parse(*data.json, nullptr, false);
        if (signedData.is_object())
            if (auto time = signedData.find("purchaseTime"); time != signedData.end() && time->is_number_integer())
                data.purchaseTimeSeconds = (time->get<int64_t>() + 500) / 1000;
    }
    return data;
}

void BrisvaneIAPManager::ProcessIAPEvent(const BrisvaneProductInfo& info)
{
    const BrisvaneGameSettings& game = BrisvaneRemoteConfig::gameSettings;
    std::string eventToken = game.adjust_generic_iap_token.value_or("");
    if (eventToken.empty())
        eventToken = GetEventIdFromProductId(info.productId, game.adjust_iap_tokens);

    // The ordered type keeps the keys in the order they are set; plain nlohmann::json would sort
    // them.
    nlohmann::ordered_json context;
    context["product_id"] = info.productId;
    context["currency"] = info.currencyCode;
    context["price"] = info.price;
    context["transaction_id"] = info.transactionId;
    context["send_to_adjust"] = false;
    context["event_token"] = eventToken;
    context["app_token"] = game.adjust_id ? nlohmann::ordered_json(*game.adjust_id) : nlohmann::ordered_json();
    ReceiptData receipt = ReadReceipt(info.receipt);
    if (receipt.json)
    {
        context["json"] = *receipt.json;
        context["signature"] =
            receipt.signature ? nlohmann::ordered_json(*receipt.signature) : nlohmann::ordered_json();
    }

    // Without a purchase time the age stays 0, so only the transaction id can make the purchase a
    // restore.
    int64_t age = 0;
    if (receipt.purchaseTimeSeconds)
        age = BrisvaneManager::CurrentTimestampInSeconds() - *receipt.purchaseTimeSeconds;
    // The order matters: NewIAPTransaction also stores the id, and || skips it when the age
    // already decides. A non-consumable bought 3600 s ago is a restore and its id is not stored;
    // at 3599 s, or for a consumable of any age, the stored ids decide.
    bool restore = (age >= RestoreAgeSeconds && info.productType != Platform::StoreProductType::Consumable) ||
                   !NewIAPTransaction(info.transactionId);
    if (restore)
    {
        Brisvane::SendEvent("iap_restore", context.dump(-1, ' ', false, Replace));
        Engine::Log::Info("[BrisvaneIAPManager] {} reported as a restore", info.productId);
        return;
    }

    bool serverForwards = BrisvaneRemoteConfig::gameInternalSettings.s2s_adjust_iap_events;
    // Replaces the false set above before the text is dumped, so the event carries the final
    // value; a restore goes out with false.
    context["send_to_adjust"] = serverForwards;
    std::string text = context.dump(-1, ' ', false, Replace);
    // Placement "shop" and product "gold" give the name "shop_gold"; without a placement the
    // shorter overload is used.
    if (info.placement.empty())
        BrisvaneManager::SendIAPEvent("iap", text, false);
    else
        BrisvaneManager::SendIAPEvent("iap", info.placement + "_" + info.productId, text, false);
    Engine::Log::Info("[BrisvaneIAPManager] {} reported as a new purchase", info.productId);

    // Tested before `serverForwards`, so a missing token is reported even when the server forwards
    // the revenue.
    if (eventToken.empty())
    {
        Brisvane::SendEvent("error_adjust_token", eventToken);
        return;
    }
    if (serverForwards || BrisvaneManager::runtime == nullptr)
        return;
    Platform::TrackedAttributionEvent revenue;
    revenue.Token = eventToken;
    revenue.Revenue = info.price;
    revenue.Currency = info.currencyCode;
    revenue.TransactionId = info.transactionId;
    Platform::AttributionSdkStandIn::Ensure(*BrisvaneManager::runtime).TrackEvent(std::move(revenue));
}

std::string BrisvaneIAPManager::GetEventIdFromProductId(const std::string& productId,
                                                        const std::optional<std::vector<std::string>>& tokens)
{
    if (!tokens)
        return "";
    for (const std::string& entry : *tokens)
    {
        size_t colon = entry.find(':');
        if (colon == std::string::npos || entry.find(':', colon + 1) != std::string::npos)
            continue;
        // The whole part before the colon must match, case included: "gold" finds "gold:abc" and
        // returns "abc", but passes over "gold2:abc".
        if (entry.compare(0, colon, productId) == 0 && colon == productId.size())
            return entry.substr(colon + 1);
    }
    return "";
}

// An exception from the preferences is sent as "iap_save_error" and the id counts as new, so the
// purchase is still reported; the same id may then count as new again.
bool BrisvaneIAPManager::NewIAPTransaction(const std::string& transactionId)
{
    try
    {
        Engine::PreferenceStore& preferences = BrisvaneManager::runtime->Preferences();
        std::vector<std::string> ids;
        if (preferences.HasKey(TransactionsKey))
            ids = SplitLog(preferences.GetString(TransactionsKey));
        for (const std::string& id : ids)
            if (id == transactionId)
                return false;
        // New ids go at the end, which is why the trim takes from the front: with 201 ids it
        // erases one.
        ids.push_back(transactionId);
        // The oldest ids go first: a store re-delivers only recent purchases.
        if (ids.size() > MaxLoggedTransactions)
            ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(MaxLoggedTransactions));
        // The separator is added only once the text is non-empty, so an empty first id, as an
        // empty stored text gives, drops out.
        std::string text;
        for (const std::string& id : ids)
            text += (text.empty() ? "" : Separator) + id;
        preferences.SetString(TransactionsKey, text);
        preferences.Save();
    }
    catch (const std::exception& error)
    {
        Brisvane::SendEvent("iap_save_error", error.what());
    }
    return true;
}
