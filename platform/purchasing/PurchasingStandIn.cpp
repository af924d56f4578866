/*
 * Plays a store inside the process: the constructor reads the catalogue, and Purchase builds a
 * transaction with a receipt, records it in _issued and lets NextOutcome decide how the handlers
 * hear of it. Handlers are called directly, before Purchase, CompleteDeferred or Initialize
 * returns. VerifyReceipt later compares a purchase with _issued and with the ids inside its
 * receipt, so both sides depend on the layout MakeReceipt writes.
 */
#include "platform/purchasing/PurchasingStandIn.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/serialization/AssetDatabase.h"
#include "engine/serialization/JsonText.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace Platform
{

namespace
{
// The match is exact and case-sensitive; other text gives nullopt, which makes the constructor
// skip the product.
std::optional<StoreProductType> ParseType(const std::string& text)
{
    if (text == "Consumable")
        return StoreProductType::Consumable;
    if (text == "NonConsumable")
        return StoreProductType::NonConsumable;
    if (text == "Subscription")
        return StoreProductType::Subscription;
    return std::nullopt;
}
} // namespace

PurchasingStandIn::PurchasingStandIn(Engine::Runtime& runtime)
{
    // An entry with an empty id or unknown type is skipped alone, but a missing "id" throws and
    // ends the reading. If the third of five entries lacks it, the first two products stay and the
    // last two are not read.
    try
    {
        const nlohmann::json& document = runtime.Assets().LoadJson(ProductsAsset);
        for (const nlohmann::json& entry : document.at("products"))
        {
            StoreProduct product;
            product.Id = entry.at("id").get<std::string>();
            std::optional<StoreProductType> type = ParseType(entry.value("type", std::string("Consumable")));
            if (product.Id.empty() || !type)
            {
                Engine::Log::Error("[PurchasingStandIn] A product without an id or with an unknown type is skipped");
                continue;
            }
            product.Type = *type;
            product.Price = entry.value("price", 0.0);
            product.CurrencyCode = entry.value("currency", std::string("USD"));
            _products.push_back(std::move(product));
        }
    }
    catch (const std::exception& error)
    {
        Engine::Log::Error("[PurchasingStandIn] The store's products could not be read: {}", error.what());
    }
}

PurchasingStandIn& PurchasingStandIn::Ensure(Engine::Runtime& runtime)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (auto* existing = runtime.GetSubsystem<PurchasingStandIn>())
        return *existing;
    return runtime.AddSubsystem(std::make_unique<PurchasingStandIn>(runtime));
}

// The pointer leads into _products, which is filled only in the constructor, so it holds as long
// as this object. If two products share an id, the first is found.
const StoreProduct* PurchasingStandIn::FindProduct(const std::string& productId) const
{
    for (const StoreProduct& product : _products)
        if (product.Id == productId)
            return &product;
    return nullptr;
}

void PurchasingStandIn::SetHandlers(PurchaseHandler onPurchase, FailureHandler onFailure)
{
    _onPurchase = std::move(onPurchase);
    _onFailure = std::move(onFailure);
}

void PurchasingStandIn::Purchase(const std::string& productId)
{
    const StoreProduct* product = FindProduct(productId);
    // A failure ends here, before a transaction id is made, so it leaves nothing in _issued and
    // does not advance the count.
    if (product == nullptr || NextOutcome == PurchaseOutcome::Failed)
    {
        if (_onFailure)
            _onFailure(productId, product == nullptr ? "ProductUnavailable" : "PaymentDeclined");
        return;
    }
    StorePurchase purchase;
    purchase.Product = *product;
    // The counter keeps ids apart within one millisecond: two purchases at 5000 get
    // "desktop.5000.1" and "desktop.5000.2".
    purchase.TransactionId = "desktop." + std::to_string(NowMilliseconds()) + "." + std::to_string(++_transactionCount);
    purchase.Receipt = MakeReceipt(*product, purchase.TransactionId, NowMilliseconds());
    // Recorded before any delivery, because the purchase handler may call VerifyReceipt at once.
    _issued[purchase.TransactionId] = product->Id;
    // NextOutcome is not reset afterwards; it applies to later purchases until someone changes it.
    switch (NextOutcome)
    {
    case PurchaseOutcome::Deferred:
        _deferred.push_back(purchase);
        if (_onDeferred)
            _onDeferred(purchase.Product);
        return;
    case PurchaseOutcome::Redelivered:
        // Both deliveries carry the same transaction id and receipt, which is how a handler can
        // recognise the repeat.
        Deliver(purchase);
        Deliver(purchase);
        return;
    default:
        Deliver(purchase);
        return;
    }
}

void PurchasingStandIn::CompleteDeferred()
{
    // The list is moved out first, so a handler that makes another deferred purchase adds to an
    // empty _deferred and does not disturb this loop. That purchase waits for the next
    // CompleteDeferred.
    std::vector<StorePurchase> due = std::move(_deferred);
    _deferred.clear();
    for (const StorePurchase& purchase : due)
        Deliver(purchase);
}

void PurchasingStandIn::Initialize(const std::vector<std::string>& productIds, const InitializedHandler& onInitialized)
{
    if (!onInitialized)
        return;
    if (InitializationFails)
    {
        onInitialized(false, "PurchasingUnavailable");
        return;
    }
    // One sold id is enough to succeed, and unknown ids beside it are not reported. An empty list
    // fails with NoProductsAvailable.
    for (const std::string& id : productIds)
        if (FindProduct(id) != nullptr)
        {
            onInitialized(true, "");
            return;
        }
    onInitialized(false, "NoProductsAvailable");
}

bool PurchasingStandIn::VerifyReceipt(const StorePurchase& purchase) const
{
    if (!purchase.Receipt)
        return false;
    // Entries stay in _issued after delivery, so a redelivered purchase passes again. A known
    // transaction id paired with another product is refused here.
    auto issued = _issued.find(purchase.TransactionId);
    if (issued == _issued.end() || issued->second != purchase.Product.Id)
        return false;
    try
    {
        // Three texts are unpacked in turn: the receipt, its "Payload", and the "json" inside
        // that. Malformed text, a missing field or a field of the wrong type throws, and the catch
        // turns that into false.
        const nlohmann::json receipt = Engine::JsonText::Parse(*purchase.Receipt, "receipt");
        if (receipt.at("Store").get<std::string>() != StoreName ||
            receipt.at("TransactionID").get<std::string>() != purchase.TransactionId)
            return false;
        const nlohmann::json payload = Engine::JsonText::Parse(receipt.at("Payload").get<std::string>(), "receipt");
        const nlohmann::json data = Engine::JsonText::Parse(payload.at("json").get<std::string>(), "receipt");
        return data.at("orderId").get<std::string>() == purchase.TransactionId &&
               data.at("productId").get<std::string>() == purchase.Product.Id;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// Each inner object is dumped to a string before it goes into the outer one, so a reader must
// parse again at each level. The ordered type keeps the fields in the order they are set here.
std::string PurchasingStandIn::MakeReceipt(const StoreProduct& product, const std::string& transactionId,
                                           int64_t purchaseTimeMilliseconds)
{
    nlohmann::ordered_json data;
    data["orderId"] = transactionId;
    data["productId"] = product.Id;
    data["purchaseTime"] = purchaseTimeMilliseconds;
    nlohmann::ordered_json payload;
    payload["json"] = data.dump();
    payload["signature"] = "desktop-signature";
    nlohmann::ordered_json receipt;
    receipt["Store"] = StoreName;
    receipt["TransactionID"] = transactionId;
    receipt["Payload"] = payload.dump();
    return receipt.dump();
}

void PurchasingStandIn::Deliver(const StorePurchase& purchase)
{
    if (_onPurchase)
        _onPurchase(purchase);
}

int64_t PurchasingStandIn::NowMilliseconds() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace Platform
