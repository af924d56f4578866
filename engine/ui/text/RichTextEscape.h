#pragma once
// Makes outside text (remote configuration, server answers) safe to show with rich text on: the tags the
// caller names stay tags, every other '<' is wrapped in <noparse> so RichTextParser shows it as written.
// Pure functions, any thread.

#include <span>
#include <string>
#include <string_view>

namespace Engine
{

class RichTextEscape
{
public:
    // `allowedTags` are tag names without brackets ("b", "color"); both the opening and the closing form
    // of each stay. <noparse> itself is never allowed, so the text cannot end the escape early.
    static std::string Escape(std::string_view text, std::span<const std::string_view> allowedTags);
};

} // namespace Engine
