#pragma once
// Names for HTTP status codes as messages print them ("NotFound", "ServiceUnavailable"), the
// number as text when the code has no name. Stateless, any thread.

#include <string>

namespace Engine
{

class HttpStatus
{
public:
    static std::string Name(int statusCode);
};

} // namespace Engine
