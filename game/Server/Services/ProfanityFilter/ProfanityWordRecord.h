#pragma once
// The config record of the words no display name may be: texts compared whole, in lower case.
// Loaded by the record service; read-only. Main thread only.

#include "GameSystems/RecordService/Record.h"

#include <string>
#include <vector>

class ProfanityWordRecord : public Record
{
public:
    void Serialize(Engine::Archive& archive) override;

    std::vector<std::string> BannedWords;
};
