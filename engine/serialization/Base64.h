#pragma once
// Base64 text of bytes, for credentials in HTTP headers and the parts of session tokens: the standard
// alphabet (+/) or the URL-safe one (-_), with or without '=' padding. Stateless; any thread.

#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

class Base64
{
public:
    enum class Alphabet
    {
        Standard, // A-Z a-z 0-9 + /
        UrlSafe,  // A-Z a-z 0-9 - _
    };

    // With `pad`, the text is filled with '=' to a multiple of four characters.
    static std::string Encode(std::string_view bytes, Alphabet alphabet = Alphabet::Standard, bool pad = true);

    // The bytes of text in either alphabet (the two may mix), padded or not; the text ends at the first '='.
    // Bits left over after the last whole byte are dropped. Nullopt when any other character comes first.
    static std::optional<std::string> Decode(std::string_view text);
};

} // namespace Engine
