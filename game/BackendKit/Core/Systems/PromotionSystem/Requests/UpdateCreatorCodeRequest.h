#pragma once
// A creator code to link or unlink: the action "link" or "unlink" and a code of 5 to 100 UTF-16
// units, neither empty or with white space at either end. Sent as the promotion RPC's JSON body
// {"action","code"}. Immutable value.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
{

class UpdateCreatorCodeRequest
{
public:
    static const std::vector<std::string>& ValidActions();

    // Throws Engine::ArgumentNullException for an empty value and Engine::ArgumentException for
    // the other rules, naming the parameter.
    UpdateCreatorCodeRequest(std::optional<std::string> action, std::optional<std::string> creatorCode);

    static void Validate(const std::optional<std::string>& action, const std::optional<std::string>& creatorCode);

    const std::string& Action() const { return _action; }
    const std::string& CreatorCode() const { return _creatorCode; }

private:
    std::string _action;
    std::string _creatorCode;
};

nlohmann::ordered_json ToJson(const UpdateCreatorCodeRequest& request);

} // namespace Zandori::Omnira::Core::Systems::PromotionSystem::Requests
