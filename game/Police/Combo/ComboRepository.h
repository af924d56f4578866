#pragma once
// Hands out the shared ComboEntity of a combo record id, made from the record on the first request. Bound once
// per scene by ComboServiceInstaller; main thread only.

#include "Police/Combo/ComboEntity.h"

#include <map>
#include <string>

class RecordService;

class ComboRepository final
{
public:
    void Construct(RecordService* recordService) { _recordService = recordService; }

    // The entry for `id`; null (logged by the RecordService) when no combo record has that id. A missing
    // record is asked for again at the next request.
    ComboEntity* Get(const std::string& id);

private:
    std::map<std::string, ComboEntity> _entities;
    RecordService* _recordService = nullptr;
};
