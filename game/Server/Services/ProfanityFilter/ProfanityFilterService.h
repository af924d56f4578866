#pragma once
// Tells whether a proposed display name is one of the banned words: the whole name, lower-cased
// the same on every device, against the word record's set. Bound single by ServiceInstaller;
// main thread only.

#include "engine/di/Lifecycle.h"

#include <string>
#include <unordered_set>

class RecordService;

class ProfanityFilterService final : public Engine::IInitializable
{
public:
    using Interfaces = Engine::TypeList<Engine::IInitializable>;

    void Construct(RecordService& recordService);
    void Initialize() override;

    bool ContainsProfanity(const std::string& text) const;

private:
    RecordService* _recordService = nullptr;
    std::unordered_set<std::string> _badWords;
};
