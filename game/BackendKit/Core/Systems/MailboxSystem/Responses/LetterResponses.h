#pragma once
// The payload records of the mailbox read, claim and full listing: the letters by id. Immutable
// values; any thread.

#include "BackendKit/Core/Systems/MailboxSystem/Models/LetterEntity.h"
#include "BackendKit/Utility/Responses/EntityResponse.h"

namespace Zandori::Omnira::Core::Systems::MailboxSystem::Responses
{

using ReadLettersResponse = Utility::Responses::EntityResponse<Models::LetterEntity>;
using ClaimLettersResponse = Utility::Responses::EntityResponse<Models::LetterEntity>;
using ListAllLettersResponse = Utility::Responses::EntityResponse<Models::LetterEntity>;

} // namespace Zandori::Omnira::Core::Systems::MailboxSystem::Responses
