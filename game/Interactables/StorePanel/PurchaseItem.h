#pragma once
// One item the store panel offers: its store id, the price shown until the store's is known, its picture,
// title and info lines, and whether it counts as bought. Scene data of the panel; main thread only.

#include "engine/serialization/Archive.h"

#include <string>
#include <vector>

class PurchaseItem
{
public:
    void Serialize(Engine::Archive& archive);

    const std::string& SKU() const { return sku; }
    const std::string& Price() const { return _wasPurchaseFetched ? _fetchedPrice : defaultPrice; }
    const std::string& GetPrice() const { return Price(); }
    void SetPrice(const std::string& newPrice)
    {
        _fetchedPrice = newPrice;
        _wasPurchaseFetched = true;
    }
    const Engine::AssetPath& Icon() const { return icon; }
    const std::string& HeaderText() const { return headerText; }
    const std::vector<std::string>& AdditionalInfoText() const { return additionalInfoText; }

    bool IsPurchased = false;

private:
    std::string sku;
    std::string defaultPrice;
    Engine::AssetPath icon;
    std::string headerText;
    std::vector<std::string> additionalInfoText;
    std::string _fetchedPrice;
    bool _wasPurchaseFetched = false;
};
