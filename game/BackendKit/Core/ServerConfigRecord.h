#pragma once
// One game-server address and the server key the client presents, read from a records file
// under content/ (never built into the code). Plain record.

#include <string>

namespace Zandori::Omnira::Core
{

struct ServerConfigRecord
{
    std::string Protocol;
    std::string Host;
    int Port = 0;
    std::string Key;
};

} // namespace Zandori::Omnira::Core
