/*
 * Turns UTF-8 text with tags into a flat list of characters that each carry their own style. Parse
 * walks the bytes once: at a '<' it asks ReadTag what stands there and updates its colour and size
 * stacks or its bold and italic counters, and otherwise it decodes one character and stamps it
 * with the current style. A tag that is unknown or has a bad value is not dropped but shown as
 * written. StripTags runs the same parse and encodes the characters back, so both agree on what
 * counts as a tag.
 */
#include "engine/ui/text/RichTextParser.h"

#include "engine/ui/ColorUtility.h"

#include <charconv>
#include <string>

namespace Engine
{

namespace
{
enum class TagKind
{
    None,
    Color,
    Bold,
    Italic,
    Size,
    Sprite,
    NoParse,
};

struct Tag
{
    TagKind Kind = TagKind::None;
    bool Closing = false;
    std::string_view Value;
    // Bytes from '<' through '>', which Parse skips once the tag is accepted.
    size_t Length = 0;
};

std::string_view Unquote(std::string_view value)
{
    // The size test keeps a lone quote mark from matching itself as both ends. Mismatched quotes
    // stay in the value.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool ParseNumber(std::string_view text, float& value)
{
    if (text.empty())
        return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12px" is refused and not read as 12.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Reads a tag starting at text[offset] == '<'; Kind None when it is not one we know.
Tag ReadTag(std::string_view text, size_t offset)
{
    Tag tag;
    size_t end = text.find('>', offset);
    if (end == std::string_view::npos)
        return tag;
    std::string_view body = text.substr(offset + 1, end - offset - 1);
    // A second '<' before the '>' means the first one is plain text, so "1 < 2 <b>" still finds
    // its bold tag.
    if (body.empty() || body.find('<') != std::string_view::npos)
        return tag;
    tag.Length = end - offset + 1;
    if (body.front() == '/')
    {
        tag.Closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body;
    size_t equals = body.find('=');
    if (equals != std::string_view::npos)
    {
        name = body.substr(0, equals);
        tag.Value = Unquote(body.substr(equals + 1));
    }
    // "</color=red>" is no tag and stays visible.
    if (tag.Closing && equals != std::string_view::npos)
        return {};
    if (name == "color")
        tag.Kind = TagKind::Color;
    else if (name == "b")
        tag.Kind = TagKind::Bold;
    else if (name == "i")
        tag.Kind = TagKind::Italic;
    else if (name == "size")
        tag.Kind = TagKind::Size;
    else if (name == "sprite" && !tag.Closing)
        tag.Kind = TagKind::Sprite;
    else if (name == "noparse" && !tag.Closing)
        tag.Kind = TagKind::NoParse;
    // Opening tags that need a value must have one; b and i take none.
    bool needsValue = tag.Kind == TagKind::Color || tag.Kind == TagKind::Size || tag.Kind == TagKind::Sprite;
    if (!tag.Closing && needsValue && tag.Value.empty())
        tag.Kind = TagKind::None;
    // "<b=1>" is shown as text.
    if (!tag.Closing && !needsValue && equals != std::string_view::npos)
        tag.Kind = TagKind::None;
    return tag;
}
} // namespace

// Needs offset < text.size() and always moves it forward by at least one byte, so loops over
// malformed text still end. Bad input yields U+FFFD.
char32_t RichTextParser::DecodeUtf8(std::string_view text, size_t& offset)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(offset);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    int length = first < 0x80 ? 1 : (first >> 5) == 0x6 ? 2 : (first >> 4) == 0xE ? 3 : (first >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || offset + static_cast<size_t>(length) > text.size())
    {
        ++offset;
        return U'\uFFFD';
    }
    // The mask strips the length bits, leaving 0x0F for three bytes. The euro sign E2 82 AC builds
    // up as 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is U+20AC.
    char32_t code = length == 1 ? first : first & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i)
    {
        unsigned char next = byte(offset + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80)
        {
            // Stops at the offending byte without consuming it, so in E2 41 42 the letters A and B
            // still come out.
            offset += static_cast<size_t>(i);
            return U'\uFFFD';
        }
        code = (code << 6) | (next & 0x3F);
    }
    offset += static_cast<size_t>(length);
    // Overlong forms and surrogates are not characters.
    static constexpr char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The offset is already past the sequence, so the overlong pair C0 80 gives one replacement
    // character, not two.
    if (code < minimum[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return U'\uFFFD';
    return code;
}

// The reverse of DecodeUtf8: U+20AC is written as E2 82 AC. The code is not checked here, so it
// must be a valid character, as those from DecodeUtf8 are.
void RichTextParser::AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Tags are counted as ordinary characters, and malformed bytes as the replacements DecodeUtf8
// gives for them.
size_t RichTextParser::CountCodePoints(std::string_view text)
{
    size_t count = 0;
    for (size_t offset = 0; offset < text.size();)
    {
        DecodeUtf8(text, offset);
        ++count;
    }
    return count;
}

std::vector<RichCharacter> RichTextParser::Parse(std::string_view text, bool richText, const RichTextStyle& base)
{
    std::vector<RichCharacter> result;
    // An upper bound, since each character produced uses up at least one byte.
    result.reserve(text.size());
    // The base entry stands for "no colour tag".
    std::vector<Color> colors{base.Tint};
    std::vector<float> sizes{base.Size};
    // Counters and not flags, so in "<b><b>x</b>y</b>" the y is still bold.
    int bold = 0;
    int italic = 0;
    size_t offset = 0;
    // Inside <noparse> everything up to its closing tag is shown as written.
    size_t literalEnd = 0;
    static constexpr std::string_view noParseEnd = "</noparse>";
    while (offset < text.size())
    {
        // Offset cannot jump over this point: DecodeUtf8 never takes a '<' as part of a longer
        // sequence. Zero can mean "no region" because a real end lies after an opening tag.
        if (offset == literalEnd && literalEnd != 0)
        {
            literalEnd = 0;
            offset += noParseEnd.size();
            continue;
        }
        if (richText && literalEnd == 0 && text[offset] == '<')
        {
            Tag tag = ReadTag(text, offset);
            bool consumed = true;
            switch (tag.Kind)
            {
            case TagKind::Color:
                if (tag.Closing)
                {
                    // The base entry is never popped, so back() is always valid. A closing tag too
                    // many is swallowed without effect.
                    if (colors.size() > 1)
                        colors.pop_back();
                }
                else if (Color c; ColorUtility::TryParseHex(tag.Value, c))
                    colors.push_back(c);
                else
                    consumed = false;
                break;
            case TagKind::Bold:
                bold = tag.Closing ? std::max(0, bold - 1) : bold + 1;
                break;
            case TagKind::Italic:
                italic = tag.Closing ? std::max(0, italic - 1) : italic + 1;
                break;
            case TagKind::Size:
                if (tag.Closing)
                {
                    if (sizes.size() > 1)
                        sizes.pop_back();
                }
                else
                {
                    std::string_view value = tag.Value;
                    bool percent = !value.empty() && value.back() == '%';
                    if (percent)
                        value.remove_suffix(1);
                    float number = 0.0f;
                    // Percentages apply to the size in force, not to the base: with a base of 20,
                    // 150% gives 30, and 50% nested inside it gives 15.
                    if (ParseNumber(value, number) && number > 0.0f)
                        sizes.push_back(percent ? sizes.back() * number / 100.0f : number);
                    else
                        consumed = false;
                }
                break;
            case TagKind::Sprite:
            {
                int index = -1;
                auto r = std::from_chars(tag.Value.data(), tag.Value.data() + tag.Value.size(), index);
                // Negative indices are refused because a sprite value below zero marks an ordinary
                // character, as StripTags relies on.
                if (r.ec == std::errc() && r.ptr == tag.Value.data() + tag.Value.size() && index >= 0)
                {
                    RichCharacter c;
                    // The object replacement character stands in for the picture, so a sprite
                    // takes one place in the list.
                    c.Code = U'\uFFFC';
                    c.Sprite = index;
                    c.Tint = colors.back();
                    c.Tinted = colors.size() > 1;
                    c.Size = sizes.back();
                    c.Bold = bold > 0 || base.Bold;
                    c.Italic = italic > 0 || base.Italic;
                    c.SourceIndex = static_cast<int>(offset);
                    result.push_back(c);
                }
                else
                    consumed = false;
                break;
            }
            case TagKind::NoParse:
            {
                // The first closing tag ends the region, so regions do not nest. In
                // "<noparse><b></noparse>" literalEnd is 9 + 3 = 12; characters 9 to 11 are shown,
                // then 10 bytes are skipped.
                size_t close = text.find(noParseEnd, offset + tag.Length);
                if (close == std::string_view::npos)
                    consumed = false;
                else if (close == offset + tag.Length)
                {
                    // An empty region: skip both tags.
                    offset = close + noParseEnd.size();
                    // Leaves the switch and the step below it, as offset has already been moved.
                    continue;
                }
                else
                    literalEnd = close;
                break;
            }
            case TagKind::None:
                consumed = false;
                break;
            }
            // A tag that was not consumed falls through, where only its '<' is emitted; the rest
            // is read in the following rounds.
            if (consumed)
            {
                offset += tag.Length;
                continue;
            }
        }
        RichCharacter c;
        // Taken before decoding, which moves offset to the next character.
        c.SourceIndex = static_cast<int>(offset);
        c.Code = DecodeUtf8(text, offset);
        c.Tint = colors.back();
        c.Tinted = colors.size() > 1;
        c.Size = sizes.back();
        c.Bold = bold > 0 || base.Bold;
        c.Italic = italic > 0 || base.Italic;
        result.push_back(c);
    }
    return result;
}

// Sprites are left out, while tags Parse refuses remain: "<b>Hi</b> <x>" gives "Hi <x>".
std::string RichTextParser::StripTags(std::string_view text)
{
    std::string out;
    for (const RichCharacter& c : Parse(text, true, RichTextStyle{}))
        if (c.Sprite < 0)
            AppendUtf8(out, c.Code);
    return out;
}

} // namespace Engine
