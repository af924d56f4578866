/*
 * Supplies the rows that Enums::GetOrderedEnumValues reads for BlendFactor.
 */
#include "Plugins/UltimateCelshadra/Scripts/Enums.h"

#include <array>

namespace VLM::UltimateCelshadra
{

std::span<const EnumDisplayEntry<BlendFactor>> EnumDisplayTable<BlendFactor>::Entries()
{
    // The third column decides the listing, not the row order: One (0) comes before Zero (1). Keep
    // the array size equal to the row count, since a spare entry would have a null label, which
    // GetOrderedEnumValues dereferences. Static storage keeps the returned span valid.
    static constexpr std::array<EnumDisplayEntry<BlendFactor>, 10> entries{{
        {BlendFactor::Zero, "Zero", 1, ""},
        {BlendFactor::One, "One", 0, ""},
        {BlendFactor::DstColor, "DstColor", 4, "Destination Color"},
        {BlendFactor::SrcColor, "SrcColor", 2, "Source Color"},
        {BlendFactor::OneMinusDstColor, "OneMinusDstColor", 5, "1 - Destination Color"},
        {BlendFactor::SrcAlpha, "SrcAlpha", 6, "Source Alpha"},
        {BlendFactor::OneMinusSrcColor, "OneMinusSrcColor", 3, "1 - Source Color"},
        {BlendFactor::DstAlpha, "DstAlpha", 8, "Destination Alpha"},
        {BlendFactor::OneMinusDstAlpha, "OneMinusDstAlpha", 9, "1 - Destination Alpha"},
        {BlendFactor::OneMinusSrcAlpha, "OneMinusSrcAlpha", 7, "1 - Source Alpha"},
    }};
    return entries;
}

} // namespace VLM::UltimateCelshadra
