#pragma once
// The game's part of the remote configuration. Until the remote configuration is fetched, every field keeps
// its default here; the fetch fills this object in place. Held by BrisvaneConfig; main thread only.

class RemoteGameConfig
{
public:
    // Lets the debug panel open. Read once, when the debug service starts.
    bool DebugOn = false;
};
