#pragma once
// The 32-bit name hash of states and parameters: CRC-32 (the zlib polynomial) of the UTF-8
// bytes, as a signed integer. constexpr, so ids can be constants.

#include <array>
#include <cstdint>
#include <string_view>

namespace Engine
{

namespace Detail
{
constexpr std::array<uint32_t, 256> MakeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
inline constexpr std::array<uint32_t, 256> Crc32Table = MakeCrc32Table();
} // namespace Detail

class AnimatorHash
{
public:
    static constexpr int StringToHash(std::string_view name)
    {
        uint32_t crc = 0xFFFFFFFFu;
        for (char c : name)
            crc = Detail::Crc32Table[(crc ^ static_cast<uint8_t>(c)) & 0xFFu] ^ (crc >> 8);
        return static_cast<int>(crc ^ 0xFFFFFFFFu);
    }
};

} // namespace Engine
