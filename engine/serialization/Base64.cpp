/*
 * Converts between bytes and Base64 text by passing bits through a small integer buffer. Encode
 * takes in eight bits and emits six at a time; Decode does the reverse. In both, `bits` counts the
 * buffered bits not yet emitted, and older ones stay above them until masked off or shifted out.
 */
#include "engine/serialization/Base64.h"

namespace Engine
{

std::string Base64::Encode(std::string_view bytes, Alphabet alphabet, bool pad)
{
    static constexpr char standard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    static constexpr char urlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const char* digits = alphabet == Alphabet::Standard ? standard : urlSafe;
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    unsigned buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes)
    {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6)
        {
            bits -= 6;
            out.push_back(digits[(buffer >> bits) & 63]);
        }
    }
    // One or two leftover bits groups are zero-filled on the right: "M" (0x4D) gives 19, then 01
    // becomes 010000, so the text is "TQ==".
    if (bits > 0)
        out.push_back(digits[(buffer << (6 - bits)) & 63]);
    if (pad)
        while (out.size() % 4 != 0)
            out.push_back('=');
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text)
{
    auto value = [](char c) -> int
    {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '-' || c == '+')
            return 62;
        if (c == '_' || c == '/')
            return 63;
        return -1;
    };
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text)
    {
        if (c == '=')
            break;
        int v = value(c);
        if (v < 0)
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        // At most six bits wait here, so one character completes at most one byte.
        if (bits >= 8)
        {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

} // namespace Engine
