/*
 * Caches one entity per record id, so later requests skip the record service.
 */
#include "Police/Combo/ComboRepository.h"

#include "GameSystems/RecordService/RecordService.h"
#include "Police/Combo/ComboRecord.h"

ComboEntity* ComboRepository::Get(const std::string& id)
{
    if (auto it = _entities.find(id); it != _entities.end())
        return &it->second;
    const ComboRecord* record = _recordService != nullptr ? _recordService->GetRecord<ComboRecord>(id) : nullptr;
    if (record == nullptr)
        return nullptr;
    // Inserted only once the record is found, so a failed id leaves no blank entry; map entries
    // never move, so pointers handed out earlier stay valid.
    ComboEntity& entity = _entities[id];
    entity.Id = id;
    entity.Points = record->Points();
    entity.Multiplier = record->Multiplier();
    entity.Sprite = record->Sprite();
    return &entity;
}
