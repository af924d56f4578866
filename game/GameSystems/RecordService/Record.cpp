/*
 * Chooses the id a record is looked up by and reads its optional override.
 */
#include "GameSystems/RecordService/Record.h"

#include "engine/serialization/Archive.h"

#include <algorithm>
#include <cctype>

std::string Record::Id() const
{
    // An empty customId also counts as blank, since all_of is true for an empty range. The cast
    // keeps isspace defined for negative char values.
    bool blank = std::all_of(customId.begin(), customId.end(),
                             [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    return blank ? _assetName : customId;
}

void Record::Serialize(Engine::Archive& archive)
{
    archive.Field("customId", customId);
}
