#pragma once
// A request object on its way to an RPC: how to write it as JSON (run at each attempt, so a
// value that cannot be written fails that attempt) and its plain text form for failure lines.
// Of(value) takes any type with a ToJson(const T&) found by argument lookup; the text form is
// the type's name. Value type; main thread.

#include "engine/core/ComponentType.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <typeinfo>

namespace Zandori::Omnira::Core
{

struct RpcPayload
{
    std::function<std::string()> ToJsonText;
    std::string Text;

    template <typename T> static RpcPayload Of(T value)
    {
        std::string text = Engine::TypeNameOf(typeid(T));
        return RpcPayload{[value = std::move(value)]() { return nlohmann::ordered_json(ToJson(value)).dump(); },
                          std::move(text)};
    }
};

} // namespace Zandori::Omnira::Core
