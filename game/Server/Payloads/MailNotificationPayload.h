#pragma once
// One reward letter in the mailbox, built from a game-server notification: its id, content,
// subject, code (1000-1002), sender and persistent flag; UserID stays absent. Value record; main
// thread.

#include "Server/Payloads/MailNotificationContentPayload.h"

#include <optional>
#include <string>
#include <vector>

struct MailNotificationPayload
{
    std::string Id;
    std::optional<std::string> UserID;
    MailNotificationContentPayload Content;
    std::string Subject;
    int32_t Code = 0;
    std::string Sender;
    bool Persistent = false;

    bool operator==(const MailNotificationPayload&) const = default;
};

// The result of a mailbox listing; the letters themselves go to the mailbox's list.
struct MailNotificationsPayload
{
    std::vector<MailNotificationPayload> Notifications;
};
