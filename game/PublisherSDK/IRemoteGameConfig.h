#pragma once
// The SDK's view of the game's own part of the remote configuration ("game_config"): the SDK reads the
// member into the game's existing record in place, through this. Owned by the game; main thread only.

class BrisvaneJsonReader;

class IRemoteGameConfig
{
public:
    virtual ~IRemoteGameConfig() = default;
    virtual void Read(BrisvaneJsonReader& reader) = 0;
};
