#pragma once
// The user's notifications as the game server speaks them: one notification (its content is a
// JSON text, its time an ISO 8601 text) and a listing page with the cursor of the next page.
// Plain records, grouped here because only the notification calls use them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform
{

struct Notification
{
    std::string Id;
    std::string Subject;
    std::string Content;
    int32_t Code = 0;
    std::string SenderId;
    std::string CreateTime;
    bool Persistent = false;
};

struct NotificationList
{
    // None when the answer holds no list at all.
    std::optional<std::vector<Notification>> Notifications;
    // Empty on the last page.
    std::string CacheableCursor;
};

} // namespace Platform
