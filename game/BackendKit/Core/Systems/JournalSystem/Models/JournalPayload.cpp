/*
 * Reads parsed JSON into the journal payload records. The same per-journal reader serves both
 * reply shapes, the bare array and the page object. Only the JSON's shape is judged here; rules
 * such as a non-empty id or a positive amount are applied later, when the entities are built.
 */
#include "BackendKit/Core/Systems/JournalSystem/Models/JournalPayload.h"

#include "BackendKit/Core/Systems/JournalSystem/Models/JournalsPayload.h"
#include "BackendKit/Utility/Json/JsonMembers.h"
#include "engine/core/error/FormatException.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
{

using Utility::Json::JsonMembers;

namespace
{
// Keeps the order of the array. Callers must have established that `list` is an array, since
// iterating a JSON object would visit its member values instead. One element that throws loses the
// whole list.
std::vector<JournalPayload> ReadAll(const nlohmann::json& list)
{
    std::vector<JournalPayload> journals;
    for (const nlohmann::json& element : list)
        journals.push_back(JournalPayload::FromJson(element));
    return journals;
}
} // namespace

JournalPayload JournalPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A journal");
    JournalPayload journal;
    journal.Id = JsonMembers::Text(json, "id");
    journal.Title = JsonMembers::Text(json, "title");
    journal.Content = JsonMembers::Text(json, "content");
    journal.Category = JsonMembers::Int32(json, "category");
    journal.Metadata = JsonMembers::Object(json, "metadata");
    // Both levels must be present before any amounts are read. An attachment of {} therefore
    // leaves Items and Currencies absent, which the entity mapper takes as a journal without an
    // attachment.
    if (std::optional<nlohmann::json> attachment = JsonMembers::Object(json, "attachment"))
        if (std::optional<nlohmann::json> reward = JsonMembers::Object(*attachment, "reward"))
        {
            journal.Attachment.Reward.Items = JsonMembers::Int32Map(*reward, "items");
            journal.Attachment.Reward.Currencies = JsonMembers::Int32Map(*reward, "currencies");
        }
    journal.State = JsonMembers::Int32(json, "state");
    journal.CreatedAt = JsonMembers::Text(json, "created_at");
    journal.UpdatedAt = JsonMembers::Text(json, "updated_at");
    return journal;
}

JournalPayloads JournalPayloads::FromJson(const nlohmann::json& json)
{
    // Tested before the array check, which would otherwise reject null. A reply such as {} is
    // neither and throws.
    if (json.is_null())
        return {};
    if (!json.is_array())
        throw Engine::FormatException("The journal reply is not a JSON array.");
    return {ReadAll(json)};
}

JournalsPayload JournalsPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A journal page");
    JournalsPayload page;
    // A null pointer leaves Journals unset, which stays distinct from a page that carries an empty
    // array.
    if (const nlohmann::json* journals = JsonMembers::Array(json, "journals"))
        page.Journals = ReadAll(*journals);
    page.NextCursor = JsonMembers::Text(json, "next_cursor");
    return page;
}

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Models
