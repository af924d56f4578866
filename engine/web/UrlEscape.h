#pragma once
// Percent-encoding of text put into a URL's query or path (RFC 3986): letters, digits and "-._~" stay,
// every other byte becomes %XX, so outside values cannot add parameters or change the path.
// Stateless, any thread.

#include <string>
#include <string_view>

namespace Engine
{

class UrlEscape
{
public:
    static std::string Component(std::string_view text);
};

} // namespace Engine
