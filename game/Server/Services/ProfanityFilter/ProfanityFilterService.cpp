/*
 * Copies the banned words of the config record into a hash set, so that each check is one
 * lower-casing and one lookup. Construct must run before Initialize.
 */
#include "Server/Services/ProfanityFilter/ProfanityFilterService.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Server/Services/ProfanityFilter/ProfanityWordRecord.h"

#include "engine/core/string/InvariantCase.h"

void ProfanityFilterService::Construct(RecordService& recordService)
{
    _recordService = &recordService;
}

void ProfanityFilterService::Initialize()
{
    _badWords.clear();
    // Without the record the set stays empty and no name is refused.
    if (auto* record = _recordService->GetRecord<ProfanityWordRecord>())
        _badWords.insert(record->BannedWords.begin(), record->BannedWords.end());
}

bool ProfanityFilterService::ContainsProfanity(const std::string& text) const
{
    // Only the argument is lower-cased, so entries must already be in lower case: "BAD" finds
    // "bad", "bad1" does not.
    return _badWords.contains(Engine::InvariantCase::ToLower(text));
}
