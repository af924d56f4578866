#pragma once
// The combo multiplier's cap and how long it lasts after the last hit (seconds, positive). The one in use is
// the RecordService's multiplier record; read-only, main thread.

#include "GameSystems/RecordService/Record.h"

class MultiplierRecord : public Record
{
public:
    float MaxMultiplier() const { return maxMultiplier; }
    float MultiplierDuration() const { return multiplierDuration; }

    void Serialize(Engine::Archive& archive) override;

private:
    float maxMultiplier = 1.0f;
    float multiplierDuration = 1.0f;
};
