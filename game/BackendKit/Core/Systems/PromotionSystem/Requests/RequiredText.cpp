/*
 * Turns a missing, empty or badly spaced text into an exception that carries the parameter's name.
 */
#include "BackendKit/Core/Systems/PromotionSystem/Requests/RequiredText.h"

#include "BackendKit/Utility/WhiteSpace.h"
#include "engine/core/error/ArgumentNullException.h"

namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
{

void RequiredText::Check(const std::optional<std::string>& value, const std::string& name)
{
    // Must come first, as the next test dereferences the value. Absent and empty give the same
    // error.
    if (!value || value->empty())
        throw Engine::ArgumentNullException(name, "Request '" + name + "' string cannot be null or empty.");
    if (Utility::WhiteSpace::HasLeadingOrTrailing(*value))
        throw Engine::ArgumentException("Request '" + name + "' cannot have leading or trailing white spaces.", name);
}

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
