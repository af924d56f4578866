/*
 * Turns the JSON replies of the read and claim procedures into plain records, one member at a
 * time. A reply parses its letters in array order, and an exception from one letter abandons the
 * whole reply. Rules such as a non-empty id are left to Letter.
 */
#include "BackendKit/Core/Systems/MailboxSystem/Models/LetterPayload.h"

#include "BackendKit/Utility/Json/JsonMembers.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
{

using Utility::Json::JsonMembers;

LetterPayload LetterPayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A letter");
    LetterPayload letter;
    letter.Id = JsonMembers::Text(json, "Id");
    letter.UserId = JsonMembers::Text(json, "UserID");
    letter.Subject = JsonMembers::Text(json, "Subject");
    letter.Content = JsonMembers::Object(json, "Content");
    letter.Code = JsonMembers::Int32(json, "Code");
    letter.Sender = JsonMembers::Text(json, "Sender");
    // Without a creation time record Seconds stays 0.
    if (std::optional<nlohmann::json> created = JsonMembers::Object(json, "CreateTime"))
        letter.CreateTime.Seconds = JsonMembers::Int64(*created, "seconds");
    letter.Persistent = JsonMembers::Bool(json, "Persistent");
    return letter;
}

ResponsePayload ResponsePayload::FromJson(const nlohmann::json& json)
{
    JsonMembers::RequireObject(json, "A letter reply");
    ResponsePayload reply;
    if (const nlohmann::json* messages = JsonMembers::Array(json, "messages"))
    {
        // Created before the loop so that an empty "messages" array gives an empty list, distinct
        // from the absent list of a reply without that member.
        reply.Messages.emplace();
        for (const nlohmann::json& message : *messages)
            reply.Messages->push_back(LetterPayload::FromJson(message));
    }
    return reply;
}

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Models
