#pragma once
// The help-request link call's request: only its payload goes out. Value record; any thread.

#include "Server/Services/SupportService/Models/HelpUrlPayload.h"

namespace Skyvarn::Server::Support
{

struct GenerateHelpRequestUrlRequest
{
    explicit GenerateHelpRequestUrlRequest(HelpUrlPayload payload) : Payload(std::move(payload)) {}
    HelpUrlPayload Payload;
};

} // namespace Skyvarn::Server::Support
