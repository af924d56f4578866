#include "engine/jobs/CopyForOtherThreads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace Engine;

// Sizes on either side of the streamed threshold and of a cache line, at every alignment of the target
// within a line: every byte arrives, and the bytes around the target are left alone.
TEST(CopyForOtherThreadsTest, CopiesEveryByteAndNothingAround)
{
    const std::size_t sizes[] = {0, 1, 63, 64, 65, 1023, 1024, 1025, 4096, 100'003};
    const std::size_t offsets[] = {0, 1, 8, 16, 33, 63};
    for (std::size_t size : sizes)
        for (std::size_t offset : offsets)
        {
            std::vector<std::uint8_t> from(size);
            for (std::size_t i = 0; i < size; ++i)
                from[i] = static_cast<std::uint8_t>(i * 131 + 7);
            // Room for the offset and a guard line on each side.
            std::vector<std::uint8_t> to(size + 192, 0xEE);
            auto* base =
                reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(to.data()) + 64 + 63) / 64 * 64);
            std::uint8_t* target = base + offset;
            CopyBytesForOtherThreads(target, from.data(), size);
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_EQ(target[i], from[i]) << "size " << size << " offset " << offset << " byte " << i;
            for (std::uint8_t* byte = to.data(); byte < target; ++byte)
                ASSERT_EQ(*byte, 0xEE) << "size " << size << " offset " << offset << " before the target";
            for (std::uint8_t* byte = target + size; byte < to.data() + to.size(); ++byte)
                ASSERT_EQ(*byte, 0xEE) << "size " << size << " offset " << offset << " after the target";
        }
}

TEST(CopyForOtherThreadsTest, CopiesElementsOfATypedSpan)
{
    struct Ray
    {
        float origin[3];
        float length;
        bool flag;
    };
    std::vector<Ray> from(2000);
    for (std::size_t i = 0; i < from.size(); ++i)
        from[i] = {{float(i), 1.0f, 2.0f}, float(i) * 0.5f, i % 3 == 0};
    std::vector<Ray> to(from.size() + 1, Ray{{-1.0f, -1.0f, -1.0f}, -1.0f, false});
    CopyForOtherThreads(std::span<Ray>(to).subspan(1), std::span<const Ray>(from));
    EXPECT_EQ(to[0].length, -1.0f);
    for (std::size_t i = 0; i < from.size(); ++i)
    {
        ASSERT_EQ(to[i + 1].origin[0], from[i].origin[0]);
        ASSERT_EQ(to[i + 1].length, from[i].length);
        ASSERT_EQ(to[i + 1].flag, from[i].flag);
    }
}
