/*
 * Finds headers by scanning them in arrival order and reads Content-Length as a number through
 * that same lookup, so the first of several equal names counts.
 */
#include "engine/web/HttpResponse.h"

#include <charconv>

namespace Engine
{

namespace
{
// Folds only ASCII A to Z, independent of the locale; any other byte must match exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const
{
    for (const HttpHeader& header : Headers)
        if (SameNameIgnoringCase(header.Name, name))
            return header.Value;
    return std::nullopt;
}

std::optional<uint64_t> HttpResponse::ContentLength() const
{
    std::optional<std::string> text = Header("Content-Length");
    if (!text || text->empty())
        return std::nullopt;
    uint64_t length = 0;
    // For an unsigned target from_chars takes no sign or leading space, and the end check refuses
    // leftovers: "120" gives 120, while "120 b", "-1" and a number past 64 bits give nullopt.
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), length);
    if (error != std::errc() || end != text->data() + text->size())
        return std::nullopt;
    return length;
}

const char* HttpResponse::ErrorName(HttpError error)
{
    switch (error)
    {
    case HttpError::None:
        return "None";
    case HttpError::InvalidRequest:
        return "InvalidRequest";
    case HttpError::Resolve:
        return "Resolve";
    case HttpError::Connect:
        return "Connect";
    case HttpError::Tls:
        return "Tls";
    case HttpError::TimedOut:
        return "TimedOut";
    case HttpError::TooLarge:
        return "TooLarge";
    case HttpError::Transport:
        return "Transport";
    }
    // Reached only by a value that is no enumerator; without a default label, compilers can warn
    // when a new one lacks its case.
    return "Unknown";
}

} // namespace Engine
