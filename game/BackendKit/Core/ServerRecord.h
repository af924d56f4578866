#pragma once
// The three server configurations and the authoring switch; the one in use is always the
// production entry. Load reads the JSON form {"Local": {...}, "Development": {...},
// "Production": {"Protocol", "Host", "Port", "Key"}, "UseLocal": bool}.

#include "BackendKit/Core/ServerConfigRecord.h"

#include <string_view>

namespace Zandori::Omnira::Core
{

struct ServerRecord
{
    ServerConfigRecord Local;
    ServerConfigRecord Development;
    ServerConfigRecord Production;
    bool UseLocal = false;

    const ServerConfigRecord& Config() const { return Production; }

    // Throws Engine::FormatException naming `source` for a malformed record.
    static ServerRecord Parse(std::string_view text, std::string_view source);
};

} // namespace Zandori::Omnira::Core
