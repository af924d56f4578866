#pragma once
// Texts of the pop-up presentation of a house ad, as the ad network sent them.

#include <string>

namespace Zandori::AdService::Models
{

struct AdVisuals
{
    std::string Title;
    std::string Description;
    std::string ButtonText;
};

} // namespace Zandori::AdService::Models
