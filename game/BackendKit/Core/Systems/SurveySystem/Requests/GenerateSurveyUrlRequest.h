#pragma once
// The survey link call's request: the facts, checked when the payload was built. Immutable value.

#include "BackendKit/Core/Systems/SurveySystem/Requests/SurveyUrlRequestPayload.h"

namespace Zandori::Omnira::Core::Systems::SurveySystem::Requests
{

class GenerateSurveyUrlRequest
{
public:
    explicit GenerateSurveyUrlRequest(SurveyUrlRequestPayload payload) : _payload(std::move(payload)) {}
    const SurveyUrlRequestPayload& Payload() const { return _payload; }

private:
    SurveyUrlRequestPayload _payload;
};

} // namespace Zandori::Omnira::Core::Systems::SurveySystem::Requests
