#pragma once
// What the people of the town need of the wanted level beyond the star count and its changes: whether the bird
// hides in a hide zone, raising the level (a call to the police), and the sensors' reports of seeing and losing
// the bird. The wanted system implements it and binds it under this interface; it is absent in scenes without
// the police. Main thread only.

#include "GameSystems/AudioManager/IWantedLevelSource.h"

class SensorModuleBase;

class IWantedLevel : public IWantedLevelSource
{
public:
    virtual bool IsInsideHideZone() const = 0;
    // Sets the level (clamped to 0..the maximum) and the stars (the level rounded up). Nothing inside a hide zone.
    virtual void SetWantedLevel(float wantedLevel) = 0;
    // A sensor starts or stops seeing the bird. A sensor reporting twice is listed twice; the pointers are
    // compared, never followed.
    virtual void OnPlayerDetected(SensorModuleBase* sensor) = 0;
    virtual void OnPlayerLost(SensorModuleBase* sensor) = 0;
};
