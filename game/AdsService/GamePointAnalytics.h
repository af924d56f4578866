#pragma once
// Game-point milestones for the publisher's analytics, each sent once per run. There is no SDK to send them to
// yet, so a send is logged ("[GamePointAnalytics] MainMenu"). Main thread only.

#include <string>

class GamePointAnalytics
{
public:
    // Sends pointId once per run; later sends of the same id do nothing.
    static void Send(const std::string& pointId);
    // Forgets the ids already sent (a new run, for tests).
    static void ResetForNewRun();
};
