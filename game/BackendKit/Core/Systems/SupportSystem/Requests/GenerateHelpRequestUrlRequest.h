#pragma once
// The help-request link call's request: the installation's facts, checked when the payload was
// built. Immutable value.

#include "BackendKit/Core/Systems/SupportSystem/Requests/HelpUrlPayload.h"

namespace Zandori::Omnira::Core::Systems::SupportSystem::Requests
{

class GenerateHelpRequestUrlRequest
{
public:
    explicit GenerateHelpRequestUrlRequest(HelpUrlPayload payload) : _payload(std::move(payload)) {}
    const HelpUrlPayload& Payload() const { return _payload; }

private:
    HelpUrlPayload _payload;
};

} // namespace Zandori::Omnira::Core::Systems::SupportSystem::Requests
