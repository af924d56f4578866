#pragma once
// Package ids of the promoted app on both stores.

#include <string>

namespace Zandori::AdService::Models
{

struct Bundles
{
    std::string IosBundleId;
    std::string AndroidBundleId;
};

} // namespace Zandori::AdService::Models
