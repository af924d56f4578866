/*
 * Builds the creator code request and turns it into JSON. The constructor runs the static Validate
 * before it stores anything, so an object that exists has passed the rules, and callers can run
 * the same check without building one. ToJson reads the stored values back through the accessors.
 */
#include "BackendKit/Core/Systems/PromotionSystem/Requests/UpdateCreatorCodeRequest.h"

#include "BackendKit/Core/Systems/PromotionSystem/Requests/RequiredText.h"
#include "engine/core/error/ArgumentException.h"
#include "engine/core/string/Utf16.h"

#include <algorithm>

namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
{

const std::vector<std::string>& UpdateCreatorCodeRequest::ValidActions()
{
    // Built on the first call and shared from then on, so the returned reference stays valid for
    // callers.
    static const std::vector<std::string> actions = {"link", "unlink"};
    return actions;
}

UpdateCreatorCodeRequest::UpdateCreatorCodeRequest(std::optional<std::string> action,
                                                   std::optional<std::string> creatorCode)
{
    // Must come before the moves: it is what guarantees that both optionals hold a value to
    // dereference.
    Validate(action, creatorCode);
    _action = std::move(*action);
    _creatorCode = std::move(*creatorCode);
}

void UpdateCreatorCodeRequest::Validate(const std::optional<std::string>& action,
                                        const std::optional<std::string>& creatorCode)
{
    RequiredText::Check(action, "action");
    RequiredText::Check(creatorCode, "creatorCode");
    const auto& actions = ValidActions();
    if (std::find(actions.begin(), actions.end(), *action) == actions.end())
    {
        std::string joined;
        for (const std::string& valid : actions)
            joined += (joined.empty() ? "" : ", ") + valid;
        throw Engine::ArgumentException("Request 'action' must be one of: " + joined + ".", "action");
    }
    // Counts UTF-16 units, not bytes: "ééé" takes 6 bytes in UTF-8 but counts as 3, so it is
    // refused.
    size_t length = Engine::Utf16::Length(*creatorCode);
    if (length < 5 || length > 100)
        throw Engine::ArgumentException("Request 'creatorCode' must be between 5 and 100 characters long.",
                                        "creatorCode");
}

nlohmann::ordered_json ToJson(const UpdateCreatorCodeRequest& request)
{
    // The creator code travels under the key "code", while error messages call it 'creatorCode'.
    return {{"action", request.Action()}, {"code", request.CreatorCode()}};
}

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
