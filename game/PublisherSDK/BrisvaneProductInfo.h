#pragma once
// A store purchase as purchase analytics describes it. A plain value.

#include "platform/purchasing/PurchasingStandIn.h"

#include <optional>
#include <string>

struct BrisvaneProductInfo
{
    std::string productId;
    std::string currencyCode;
    double price = 0.0;
    std::string transactionId;
    std::optional<std::string> receipt;
    std::string placement;
    Platform::StoreProductType productType = Platform::StoreProductType::Consumable;
};
