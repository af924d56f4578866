#pragma once
// Extra members of an ad-network body: text keys and values in the order they were added.

#include <string>
#include <utility>
#include <vector>

namespace Zandori::AdService::Requests
{

using AdProperties = std::vector<std::pair<std::string, std::string>>;

} // namespace Zandori::AdService::Requests
