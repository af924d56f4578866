#pragma once
// The publisher SDK's start-up reports. Only the game-start report exists so far: it is logged, since there is
// no SDK to send it to yet. Main thread only.

class BrisvaneManager
{
public:
    // Once per run: reports "game_start" with the seconds since the application started. Later calls do nothing.
    static void LogGameLoadTime();
    // Forgets that the report was made (a new run, for tests).
    static void ResetForNewRun();
};
