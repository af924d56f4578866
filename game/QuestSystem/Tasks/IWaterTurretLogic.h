#pragma once
// Marks the water turret (a world prop on a floor above the quests) so that the fire task can point its hint
// at it. Main thread only.

class IWaterTurretLogic
{
public:
    virtual ~IWaterTurretLogic() = default;
};
