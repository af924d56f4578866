#include "engine/serialization/JsonText.h"

#include "engine/serialization/SerializationError.h"

#include <fmt/format.h>

namespace Engine
{

namespace
{
// Thrown from the parser callback to stop at the first container past the limit.
struct TooDeep
{
};
} // namespace

nlohmann::json JsonText::Parse(std::string_view text, std::string_view source, int maxDepth)
{
    // `depth` counts the containers already open around the one starting.
    auto limit = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&)
    {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw TooDeep{};
        return true;
    };
    try
    {
        return nlohmann::json::parse(text, limit);
    }
    catch (const TooDeep&)
    {
        throw SerializationError(fmt::format("{} nests objects and lists deeper than {} levels", source, maxDepth));
    }
    catch (const nlohmann::json::exception& e)
    {
        // Drop the "[json.exception.parse_error.101] " tag; the rest says where and what.
        std::string_view detail = e.what();
        if (size_t tag = detail.find("] "); tag != std::string_view::npos)
            detail.remove_prefix(tag + 2);
        throw SerializationError(fmt::format("{} is not valid JSON ({})", source, detail));
    }
}

} // namespace Engine
