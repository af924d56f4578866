#pragma once
// The styles of leaderboard places: ranges of places (upper bound first, both inclusive) each with a
// text colour and an optional medal, in the asset's order, and a style for every other place.
// Loaded by the record service; read-only. Main thread only.

#include "GameSystems/RecordService/Record.h"

#include "engine/math/Color.h"
#include "engine/serialization/Archive.h"

#include <cstdint>
#include <vector>

struct TournamentRankStyle
{
    bool UseIcon = false;
    Engine::AssetPath Sprite;
    Engine::Color Color{0.0f, 0.0f, 0.0f, 0.0f};

    void Serialize(Engine::Archive& archive);
};

class TournamentRankStyleRecord : public Record
{
public:
    struct Entry
    {
        // Upper and lower place of the range: (10, 4) covers 4 to 10.
        int32_t x = 0;
        int32_t y = 0;
        TournamentRankStyle style;

        void Serialize(Engine::Archive& archive);
    };

    void Serialize(Engine::Archive& archive) override;

    // The first range holding `rank`, else the default style.
    const TournamentRankStyle& GetStyle(int32_t rank) const;
    const TournamentRankStyle& GetStyle(int64_t rank) const { return GetStyle(static_cast<int32_t>(rank)); }

    TournamentRankStyle defaultStyle;
    std::vector<Entry> styleMap;
};
