/*
 * Sells the two no-ads products through the platform store and grants what was bought. Start
 * registers the products and then initialises the store. Buy parks the caller's callbacks in
 * _pending under the product id, and the store answers later through ProcessPurchase or
 * OnPurchaseFailed, which take them out again. A delivery that nobody is waiting for is granted as
 * a restored purchase. Grants go to the publisher SDK and the player record first, and then the
 * purchase events are raised.
 */
#include "AdsService/Purchasing/GamePurchaser.h"

#include "GameSystems/PlayerLocalData/PlayerLocalDataManager.h"
#include "PublisherSDK/Brisvane.h"
#include "PublisherSDK/BrisvaneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Runtime.h"

#include <fmt/format.h>

BIRDTOWN_REGISTER_COMPONENT(GamePurchaser)

void GamePurchaser::Start()
{
    AddProduct(PRODUCT_NO_ADS, {Platform::StoreProductType::NonConsumable, {}});
    AddProduct(PRODUCT_GRAND_NO_ADS, {Platform::StoreProductType::NonConsumable, {}});
    // Comes after both AddProduct calls, because the id list for the store is copied from
    // _products here; a product added later would not be in it.
    InitializePurchaser();
}

void GamePurchaser::OnDestroy()
{
    // The store outlives the scene: it must not call into this object any more.
    if (_store != nullptr)
    {
        _store->SetHandlers({}, {});
        _store->SetDeferredHandler({});
    }
}

void GamePurchaser::AddProduct(const std::string& productId, PurchaseProductData data)
{
    // emplace keeps the first entry, so a second registration of the same id is logged and changes
    // nothing.
    if (!_products.emplace(productId, std::move(data)).second)
        Engine::Log::Error("[GamePurchaser] The product {} is registered already", productId);
}

void GamePurchaser::InitializePurchaser()
{
    _store = &Platform::PurchasingStandIn::Ensure(GetRuntime());
    // The store may answer after this object is destroyed, so the callbacks hold a Ref and test it
    // on each call. OnDestroy takes back the purchase handlers, while the callback passed to
    // Initialize relies on this test alone.
    Engine::Ref<GamePurchaser> self(this);
    _store->SetHandlers(
        [self](const Platform::StorePurchase& purchase)
        {
            if (GamePurchaser* purchaser = self.Get())
                purchaser->ProcessPurchase(purchase);
        },
        [self](const std::string& productId, const std::string& reason)
        {
            if (GamePurchaser* purchaser = self.Get())
                purchaser->OnPurchaseFailed(productId, reason);
        });
    _store->SetDeferredHandler(
        [self](const Platform::StoreProduct& product)
        {
            if (GamePurchaser* purchaser = self.Get())
                purchaser->OnDeferredPurchase(product);
        });
    std::vector<std::string> ids;
    for (const auto& [id, data] : _products)
        ids.push_back(id);
    // The handlers are set before this call, so a purchase delivered during initialisation already
    // finds them.
    _store->Initialize(ids,
                       [self](bool succeeded, const std::string& reason)
                       {
                           if (GamePurchaser* purchaser = self.Get())
                               purchaser->OnInitialized(succeeded, reason);
                       });
}

void GamePurchaser::OnInitialized(bool succeeded, const std::string& reason)
{
    // After a failure _initialized stays false, so Buy refuses purchases and the price and text
    // getters return nothing.
    if (!succeeded)
    {
        Engine::Log::Error("[GamePurchaser] OnInitializeFailed InitializationFailureReason:{}", reason);
        return;
    }
    _initialized = true;
    Engine::Log::Info("[GamePurchaser] The store is initialised with {} products", _store->Products().size());
}

// The caller's callback runs before the grant, so it must not expect the player record or the SDK
// to show no-ads yet. No failure callback is passed on; a failure is seen through the log and
// OnPurchaseFailedMessage.
void GamePurchaser::BuyNoAds(CompletedCallback onSuccess)
{
    Buy(PRODUCT_NO_ADS,
        [this, onSuccess = std::move(onSuccess)](const std::string& id)
        {
            if (onSuccess)
                onSuccess(id);
            PurchasedNoAds(id);
        },
        {});
}

void GamePurchaser::BuyGrandNoAds(CompletedCallback onSuccess)
{
    // Keeps the same order as BuyNoAds: the caller's callback first, then the grant.
    Buy(PRODUCT_GRAND_NO_ADS,
        [this, onSuccess = std::move(onSuccess)](const std::string& id)
        {
            if (onSuccess)
                onSuccess(id);
            PurchasedGrandNoAds(id);
        },
        {});
}

void GamePurchaser::RestorePurchases(const FailedCallback& onFailed)
{
    FailPurchase("RestorePurchases FAILED. Unsupported Platform.", onFailed);
}

void GamePurchaser::Buy(const std::string& productId, CompletedCallback onCompleted, FailedCallback onFailed)
{
    if (!_initialized || _store == nullptr)
    {
        FailPurchase("Failed to buy product with id: " + productId + ". Purchaser is not initialized!", onFailed);
        return;
    }
    Engine::Log::Info("[GamePurchaser] Buying product with id: {}", productId);
    // The product must be known both to the store and to the local table, since ProcessPurchase
    // refuses ids that are not in _products.
    if (FindStoreProduct(productId) == nullptr || !_products.contains(productId))
    {
        FailPurchase("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase",
                     onFailed);
        return;
    }
    // Kept per product, so a delivery runs the completion of its own purchase whenever it arrives.
    _pending[productId] = {std::move(onCompleted), std::move(onFailed)};
    Engine::Log::Info("[GamePurchaser] Purchasing product asynchronously: '{}'", productId);
    // The callbacks are stored before this call, so an answer that arrives during it finds them.
    _store->Purchase(productId);
}

// Grants only after three checks in this order: the product is registered, the receipt verifies,
// and the transaction is new.
GamePurchaser::ProcessResult GamePurchaser::ProcessPurchase(const Platform::StorePurchase& purchase)
{
    const std::string& id = purchase.Product.Id;
    auto product = _products.find(id);
    if (product == _products.end())
    {
        FailPurchase("ProcessPurchase: FAIL. Unrecognized product: '" + id + "'");
        return ProcessResult::Complete;
    }
    if (_store == nullptr || !_store->VerifyReceipt(purchase))
    {
        FailPurchase("ProcessPurchase: FAIL. The receipt of '" + id + "' does not check against the store");
        return ProcessResult::Complete;
    }
    // insert reports false for an id already in the set, so a transaction delivered twice is
    // granted and reported once. This comes after the receipt check, so a refused receipt does not
    // mark its transaction as processed.
    if (!_processedTransactions.insert(purchase.TransactionId).second)
    {
        Engine::Log::Info("[GamePurchaser] ProcessPurchase: transaction {} of '{}' was granted already",
                          purchase.TransactionId, id);
        return ProcessResult::Complete;
    }
    // The product's own handler takes precedence, then the parked purchase; with neither, the
    // delivery counts as restored.
    if (product->second.onPurchase)
        product->second.onPurchase();
    else if (auto pending = _pending.find(id); pending != _pending.end())
    {
        // Moved out and erased before it is called, so a callback that buys the same product again
        // can park a new entry without losing it here.
        CompletedCallback completed = std::move(pending->second.onCompleted);
        _pending.erase(pending);
        if (completed)
            completed(id);
    }
    else
        RestoredPurchase(id);
    Brisvane::SendIAP(purchase);
    Engine::Log::Info("[GamePurchaser] ProcessPurchase: PASS. Product: '{}'", id);
    return ProcessResult::Complete;
}

// A failure for a product with no parked purchase is still reported, just without a callback.
void GamePurchaser::OnPurchaseFailed(const std::string& productId, const std::string& reason)
{
    FailedCallback onFailed;
    if (auto pending = _pending.find(productId); pending != _pending.end())
    {
        onFailed = std::move(pending->second.onFailed);
        _pending.erase(pending);
    }
    FailPurchase(fmt::format("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", productId, reason),
                 onFailed);
}

void GamePurchaser::OnDeferredPurchase(const Platform::StoreProduct& product)
{
    Engine::Log::Info("[GamePurchaser] Purchase of {} is deferred", product.Id);
}

// The message goes to the callback if there is one and to the error log otherwise; the event is
// raised in both cases.
void GamePurchaser::FailPurchase(const std::string& message, const FailedCallback& onFailed)
{
    Engine::Log::Info("[GamePurchaser] FailPurchase() message: {}", message);
    if (onFailed)
        onFailed(message);
    else
        Engine::Log::Error("[GamePurchaser] {}", message);
    OnPurchaseFailedMessage.Invoke(message);
}

void GamePurchaser::PurchasedNoAds(const std::string& /*productId*/)
{
    ApplyNoAds();
    OnNoAdsPurchased.Invoke();
}

void GamePurchaser::PurchasedGrandNoAds(const std::string& /*productId*/)
{
    // The SDK is told here because ApplyGrandNoAds writes only the player record, unlike
    // ApplyNoAds, which does both.
    BrisvaneManager::NoAds();
    ApplyGrandNoAds();
    // Raised for the grand product too, so listeners for plain no-ads react to either purchase.
    OnNoAdsPurchased.Invoke();
    OnGrandNoAdsPurchased.Invoke();
}

void GamePurchaser::ApplyNoAds()
{
    BrisvaneManager::NoAds();
    // Without a player record the SDK flag is still set, but the purchase is not recorded here.
    if (_playerDataManager != nullptr)
        _playerDataManager->GrantNoAds(false);
}

void GamePurchaser::ApplyGrandNoAds()
{
    if (_playerDataManager != nullptr)
        _playerDataManager->GrantNoAds(true);
}

// Uses the same grants as a fresh purchase, so the events are raised as well; an id other than
// these two grants nothing.
void GamePurchaser::RestoredPurchase(const std::string& productId)
{
    if (productId == PRODUCT_NO_ADS)
        PurchasedNoAds(productId);
    else if (productId == PRODUCT_GRAND_NO_ADS)
        PurchasedGrandNoAds(productId);
}

// Reads the player record and not the store, so it works before the store is initialised and is
// false without a record.
bool GamePurchaser::NoAdsPurchased() const
{
    return _playerDataManager != nullptr && _playerDataManager->Data().NoAdsPurchased;
}

bool GamePurchaser::GrandNoAdsPurchased() const
{
    return _playerDataManager != nullptr && _playerDataManager->Data().GrandNoAdsPurchased;
}

const Platform::StoreProduct* GamePurchaser::FindStoreProduct(const std::string& productId) const
{
    return _store != nullptr ? _store->FindProduct(productId) : nullptr;
}

std::optional<std::string> GamePurchaser::GetPrice(const std::string& productId) const
{
    const Platform::StoreProduct* product = _initialized ? FindStoreProduct(productId) : nullptr;
    if (product == nullptr)
        return std::nullopt;
    // Two decimals and the currency code: a price of 4.9 in USD gives "4.90 USD".
    return fmt::format("{:.2f} {}", product->Price, product->CurrencyCode);
}

std::optional<std::string> GamePurchaser::GetTitle(const std::string& productId) const
{
    const Platform::StoreProduct* product = _initialized ? FindStoreProduct(productId) : nullptr;
    return product != nullptr ? std::optional<std::string>(product->Id) : std::nullopt;
}

std::optional<std::string> GamePurchaser::GetDescription(const std::string& productId) const
{
    const Platform::StoreProduct* product = _initialized ? FindStoreProduct(productId) : nullptr;
    return product != nullptr ? std::optional<std::string>(product->Id) : std::nullopt;
}

Platform::StoreProductType GamePurchaser::GetProductType(const std::string& productId) const
{
    auto product = _products.find(productId);
    // Consumable is also the answer for an unknown id and before initialisation, so it does not
    // prove that the product is registered as one.
    if (!_initialized || product == _products.end())
        return Platform::StoreProductType::Consumable;
    return product->second.type;
}
