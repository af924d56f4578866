#pragma once
// Turns one journal as the server sent it into a validated entity. Implementations keep no
// state. Any thread.

#include "BackendKit/Core/Systems/JournalSystem/Models/JournalEntity.h"
#include "BackendKit/Core/Systems/JournalSystem/Models/JournalPayload.h"

namespace Zandori::Omnira::Core::Systems::JournalSystem::Responses
{

class IJournalEntityMapper
{
public:
    virtual ~IJournalEntityMapper() = default;
    // Throws Engine::ArgumentException for the first broken rule.
    virtual Models::JournalEntity MapToEntity(const Models::JournalPayload& payload) const = 0;
};

} // namespace Zandori::Omnira::Core::Systems::JournalSystem::Responses
