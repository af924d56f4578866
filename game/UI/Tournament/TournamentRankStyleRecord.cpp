/*
 * Reads the rank styles from an archive and finds the style of a place by scanning the ranges in
 * order.
 */
#include "UI/Tournament/TournamentRankStyleRecord.h"

#include "GameSystems/RecordService/RecordLoader.h"

BIRDTOWN_REGISTER_RECORD(TournamentRankStyleRecord)

void TournamentRankStyle::Serialize(Engine::Archive& archive)
{
    archive.Field("UseIcon", UseIcon);
    archive.Field("Sprite", Sprite);
    archive.Field("Color", Color);
}

void TournamentRankStyleRecord::Entry::Serialize(Engine::Archive& archive)
{
    archive.Field("x", x);
    archive.Field("y", y);
    archive.Field("style", style);
}

void TournamentRankStyleRecord::Serialize(Engine::Archive& archive)
{
    Record::Serialize(archive);
    archive.Field("defaultStyle", defaultStyle);
    archive.Field("styleMap", styleMap);
}

const TournamentRankStyle& TournamentRankStyleRecord::GetStyle(int32_t rank) const
{
    // Where ranges overlap, the earlier entry wins. An entry stored as (4, 10) matches nothing,
    // since no place is both at least 10 and at most 4.
    for (const Entry& entry : styleMap)
        if (entry.y <= rank && rank <= entry.x)
            return entry.style;
    return defaultStyle;
}
