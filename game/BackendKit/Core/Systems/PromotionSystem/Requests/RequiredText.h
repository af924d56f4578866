#pragma once
// The promotion requests' shared check of a required text: not empty, no white space at either
// end. Stateless; any thread.

#include <optional>
#include <string>

namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
{

class RequiredText
{
public:
    // Throws Engine::ArgumentNullException or Engine::ArgumentException naming `name`.
    static void Check(const std::optional<std::string>& value, const std::string& name);
};

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
