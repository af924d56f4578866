/*
 * Copies text through while deciding at each '<' whether it opens a tag the caller allows. Allowed
 * tags are copied whole; any other '<' is wrapped on its own, and scanning resumes at the next
 * character.
 */
#include "engine/ui/text/RichTextEscape.h"

#include <algorithm>

namespace Engine
{

namespace
{
constexpr std::string_view EscapedBracket = "<noparse><</noparse>";

// Length of the allowed tag starting at text[offset] == '<', or 0 when it is not one.
size_t AllowedTagLength(std::string_view text, size_t offset, std::span<const std::string_view> allowedTags)
{
    size_t end = text.find('>', offset);
    if (end == std::string_view::npos)
        return 0;
    std::string_view body = text.substr(offset + 1, end - offset - 1);
    // In "a < b <i>" the first '<' would otherwise swallow the real tag after it.
    if (body.find('<') != std::string_view::npos)
        return 0;
    if (!body.empty() && body.front() == '/')
        body.remove_prefix(1);
    std::string_view name = body.substr(0, body.find('='));
    // Refused even when the caller lists it. Values after '=' are not examined.
    if (name.empty() || name == "noparse")
        return 0;
    bool allowed = std::find(allowedTags.begin(), allowedTags.end(), name) != allowedTags.end();
    return allowed ? end - offset + 1 : 0;
}
} // namespace

std::string RichTextEscape::Escape(std::string_view text, std::span<const std::string_view> allowedTags)
{
    std::string out;
    out.reserve(text.size());
    for (size_t offset = 0; offset < text.size();)
    {
        if (text[offset] != '<')
        {
            out += text[offset++];
            continue;
        }
        if (size_t length = AllowedTagLength(text, offset, allowedTags); length > 0)
        {
            out.append(text.substr(offset, length));
            offset += length;
            continue;
        }
        out.append(EscapedBracket);
        // Only the bracket is consumed: a refused "<i>" becomes "<noparse><</noparse>i>".
        ++offset;
    }
    return out;
}

} // namespace Engine
