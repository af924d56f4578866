#pragma once
// The content of a reward letter, as the server writes it into the notification: the tier's
// reward, the percentile reached ("top"), the final place, the score and a message. Value record;
// any thread.

#include "Server/Payloads/MailJsonConstants.h"
#include "Server/Payloads/RewardPayload.h"

#include <cstdint>
#include <optional>
#include <string>

struct MailNotificationContentPayload
{
    RewardPayload reward;
    int64_t top = 0;
    int64_t rank = 0;
    int64_t score = 0;
    std::optional<std::string> message;

    // Throws Engine::FormatException for a member of the wrong kind.
    static MailNotificationContentPayload FromJson(const nlohmann::json& json)
    {
        using Skyvarn::Server::Payloads::PayloadJson;
        if (!json.is_object())
            throw Engine::FormatException("The letter's content is not a JSON object");
        MailNotificationContentPayload content;
        content.reward = RewardPayload::FromJson(PayloadJson::Object(json, MailJsonConstants::REWARD));
        content.top = PayloadJson::Int64(json, MailJsonConstants::TOP);
        content.rank = PayloadJson::Int64(json, MailJsonConstants::RANK);
        content.score = PayloadJson::Int64(json, MailJsonConstants::SCORE);
        content.message = PayloadJson::Text(json, MailJsonConstants::MESSAGE);
        return content;
    }

    bool operator==(const MailNotificationContentPayload&) const = default;
};
