#pragma once
// Sells the two no-ads products through the store: registers them, connects to the store when the scene
// starts, starts purchases for the offer screen, and grants what the store delivers into the player record and
// the publisher SDK's no-ads state, then reports it to the SDK's purchase analytics. A delivery is granted only
// when its receipt checks against the store, and only for the product it names: each product keeps the
// callbacks of its own purchase, and a delivery nobody waits for (deferred, or from an earlier run) is granted
// by its product id. Restoring is not supported here. A scene component bound by GamePurchaserInstaller; main
// thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

#include "platform/purchasing/PurchasingStandIn.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

class PlayerLocalDataManager;

struct PurchaseProductData
{
    Platform::StoreProductType type = Platform::StoreProductType::Consumable;
    std::function<void()> onPurchase;
};

class GamePurchaser final : public Engine::Behaviour
{
public:
    static constexpr const char* PRODUCT_NO_ADS = "Skyvarn.noads";
    static constexpr const char* PRODUCT_GRAND_NO_ADS = "Skyvarn.grandnoads";

    using CompletedCallback = std::function<void(const std::string& productId)>;
    using FailedCallback = std::function<void(const std::string& message)>;

    void Construct(PlayerLocalDataManager& playerDataManager) { _playerDataManager = &playerDataManager; }
    void Start() override;
    void OnDestroy() override;

    // True once the store answered that it is connected.
    bool PurchaserInitialized() const { return _initialized; }
    bool IsInitialized() const { return _initialized; }

    void BuyNoAds(CompletedCallback onSuccess);
    void BuyGrandNoAds(CompletedCallback onSuccess);
    // Buys a product registered with AddProduct (the store panel's items); its onPurchase grants it.
    void BuyItem(const std::string& productId, CompletedCallback onSuccess = {})
    {
        Buy(productId, std::move(onSuccess), {});
    }
    // Reports that restoring is not supported, through `onFailed` where given.
    void RestorePurchases(const FailedCallback& onFailed = {});

    std::optional<std::string> GetPrice(const std::string& productId) const;
    std::optional<std::string> GetTitle(const std::string& productId) const;
    std::optional<std::string> GetDescription(const std::string& productId) const;
    Platform::StoreProductType GetProductType(const std::string& productId) const;

    bool NoAdsPurchased() const;
    bool GrandNoAdsPurchased() const;
    PlayerLocalDataManager* PlayerData() const { return _playerDataManager; }

    // Registers a product unless its id is registered already (logged as an error).
    void AddProduct(const std::string& productId, PurchaseProductData data);
    // The grants without events: the SDK's no-ads state (plain product) and the record's flags, saved.
    void ApplyNoAds();
    void ApplyGrandNoAds();

    Engine::Event<> OnNoAdsPurchased;
    Engine::Event<> OnGrandNoAdsPurchased;
    // The message of the last failure, for the screens that tell it (the settings' restore entry).
    Engine::Event<const std::string&> OnPurchaseFailedMessage;

    // The store's answer to a delivery: whether it is finished.
    enum class ProcessResult
    {
        Complete,
        Pending,
    };
    ProcessResult ProcessPurchase(const Platform::StorePurchase& purchase);

private:
    struct PendingPurchase
    {
        CompletedCallback onCompleted;
        FailedCallback onFailed;
    };

    void Buy(const std::string& productId, CompletedCallback onCompleted, FailedCallback onFailed);
    void InitializePurchaser();
    void OnInitialized(bool succeeded, const std::string& reason);
    void OnPurchaseFailed(const std::string& productId, const std::string& reason);
    void OnDeferredPurchase(const Platform::StoreProduct& product);
    void FailPurchase(const std::string& message, const FailedCallback& onFailed = {});
    void PurchasedNoAds(const std::string& productId);
    void PurchasedGrandNoAds(const std::string& productId);
    // Grants a delivery that no purchase of this run waits for.
    void RestoredPurchase(const std::string& productId);
    const Platform::StoreProduct* FindStoreProduct(const std::string& productId) const;

    PlayerLocalDataManager* _playerDataManager = nullptr;
    Platform::PurchasingStandIn* _store = nullptr;
    bool _initialized = false;
    std::map<std::string, PurchaseProductData> _products;
    std::map<std::string, PendingPurchase> _pending;
    // Transactions granted in this run: a store that delivers one again gets it answered, not granted twice.
    std::set<std::string> _processedTransactions;
};
