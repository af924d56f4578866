#pragma once
// In-app purchasing on the desktop: the store's products are read from content ("purchasing/Products"), and
// a purchase ends as the test or the game sets NextOutcome: delivered, failed, deferred (delivered later by
// CompleteDeferred) or delivered and then delivered again, as a store does with a purchase the app did not
// acknowledge. Every delivery carries a unified receipt (JSON) whose "Payload" holds the signed purchase data;
// VerifyReceipt tells a receipt this store issued for the product from anything else. One per runtime (Ensure).
// Main thread only.

#include "engine/runtime/Runtime.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform
{

enum class StoreProductType
{
    Consumable,
    NonConsumable,
    Subscription,
};

struct StoreProduct
{
    std::string Id;
    StoreProductType Type = StoreProductType::Consumable;
    double Price = 0.0;
    std::string CurrencyCode = "USD";
};

struct StorePurchase
{
    StoreProduct Product;
    std::string TransactionId;
    // The unified receipt: {"Store":..., "TransactionID":..., "Payload": "<json of json and signature>"}.
    std::optional<std::string> Receipt;
};

enum class PurchaseOutcome
{
    Delivered,
    Failed,
    Deferred,
    Redelivered,
};

class PurchasingStandIn : public Engine::IRuntimeSubsystem
{
public:
    static constexpr const char* ProductsAsset = "purchasing/Products";
    static constexpr const char* StoreName = "DesktopStore";

    using PurchaseHandler = std::function<void(const StorePurchase&)>;
    using FailureHandler = std::function<void(const std::string& productId, const std::string& reason)>;
    using DeferredHandler = std::function<void(const StoreProduct&)>;
    using InitializedHandler = std::function<void(bool succeeded, const std::string& reason)>;

    explicit PurchasingStandIn(Engine::Runtime& runtime);
    static PurchasingStandIn& Ensure(Engine::Runtime& runtime);

    const std::vector<StoreProduct>& Products() const { return _products; }
    const StoreProduct* FindProduct(const std::string& productId) const;
    void SetHandlers(PurchaseHandler onPurchase, FailureHandler onFailure);
    // Told when a purchase waits for the payment (Deferred); it is delivered by CompleteDeferred.
    void SetDeferredHandler(DeferredHandler onDeferred) { _onDeferred = std::move(onDeferred); }

    // Connects to the store and answers at once: it fails when InitializationFails is set, when the products
    // could not be read, or when none of `productIds` is sold.
    void Initialize(const std::vector<std::string>& productIds, const InitializedHandler& onInitialized);
    bool InitializationFails = false;

    // Whether `purchase` carries a receipt this store issued for its product and transaction.
    bool VerifyReceipt(const StorePurchase& purchase) const;
    // Hands a purchase to the app as the store's channel would, whatever it holds (a tampered client's).
    void DeliverFromOutside(const StorePurchase& purchase) { Deliver(purchase); }

    // Buys `productId` with the outcome in NextOutcome; an unknown product fails.
    void Purchase(const std::string& productId);
    // Delivers the deferred purchases.
    void CompleteDeferred();
    size_t DeferredCount() const { return _deferred.size(); }

    // The receipt a store writes: purchase time in Unix milliseconds inside the signed data.
    static std::string MakeReceipt(const StoreProduct& product, const std::string& transactionId,
                                   int64_t purchaseTimeMilliseconds);

    PurchaseOutcome NextOutcome = PurchaseOutcome::Delivered;

private:
    void Deliver(const StorePurchase& purchase);
    int64_t NowMilliseconds() const;

    std::vector<StoreProduct> _products;
    std::vector<StorePurchase> _deferred;
    PurchaseHandler _onPurchase;
    FailureHandler _onFailure;
    DeferredHandler _onDeferred;
    int _transactionCount = 0;
    // Transaction id -> product id of every purchase this store made.
    std::map<std::string, std::string> _issued;
};

} // namespace Platform
