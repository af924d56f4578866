#pragma once
// What one hit of a kind of target is worth in a combo: its title, points, the step it adds to the multiplier
// and the icon the HUD shows with the points. Authored under records/Police/Combo and loaded by the
// RecordService; read-only, main thread.

#include "GameSystems/RecordService/Record.h"

#include "engine/serialization/Archive.h"

#include <string>

class ComboRecord : public Record
{
public:
    const std::string& Title() const { return title; }
    int Points() const { return points; }
    float Multiplier() const { return multiplier; }
    // Content path of the icon sprite; empty for none.
    const std::string& Sprite() const { return sprite.Path; }

    void Serialize(Engine::Archive& archive) override;

private:
    std::string title;
    int points = 0;
    float multiplier = 0.0f;
    Engine::AssetPath sprite;
};
