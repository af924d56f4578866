#pragma once
// Lists an enumeration's members in display order with display labels, for tools that show them (a blend
// factor picker). An enumeration takes part by specialising EnumDisplayTable; members it leaves out are not
// listed, and an enumeration without a table lists nothing. Any thread.

#include "Plugins/UltimateCelshadra/Scripts/CelshadraEnums.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace VLM::UltimateCelshadra
{

// One member's display entry: `label` empty shows the member's own name.
template <typename E> struct EnumDisplayEntry
{
    E value;
    const char* name;
    int order;
    const char* label;
};

template <typename E> struct EnumDisplayTable
{
    static std::span<const EnumDisplayEntry<E>> Entries() { return {}; }
};

template <> struct EnumDisplayTable<BlendFactor>
{
    static std::span<const EnumDisplayEntry<BlendFactor>> Entries();
};

class Enums
{
public:
    template <typename E> struct OrderedEnum
    {
        E value;
        std::string displayName;
        int order = 0;
    };

    // Sorted by order; empty for an enumeration without display entries. A type that is not an
    // enumeration logs an error and gives nothing.
    template <typename T> static std::optional<std::vector<OrderedEnum<T>>> GetOrderedEnumValues()
    {
        if constexpr (!std::is_enum_v<T>)
        {
            Engine::Log::Error("Not an enum type: {}", typeid(T).name());
            return std::nullopt;
        }
        else
        {
            std::vector<OrderedEnum<T>> values;
            for (const EnumDisplayEntry<T>& entry : EnumDisplayTable<T>::Entries())
                values.push_back({entry.value, *entry.label != '\0' ? entry.label : entry.name, entry.order});
            std::stable_sort(values.begin(), values.end(),
                             [](const auto& a, const auto& b) { return a.order < b.order; });
            return values;
        }
    }
};

} // namespace VLM::UltimateCelshadra
