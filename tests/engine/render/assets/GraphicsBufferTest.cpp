// GPU buffers on headless Mesa with its threaded driver: large uploads go to the driver in pieces, and
// every byte lands where it was sent, whatever the size and offset.
#include "engine/render/RenderFixture.h"

#include "engine/render/assets/GraphicsBuffer.h"

#include <cstdint>
#include <numeric>
#include <vector>

using namespace Engine;

namespace
{
class GraphicsBufferTest : public RenderTesting::RenderFixture
{
};
} // namespace

TEST_F(GraphicsBufferTest, LargeUploadsLandWholeAtTheirOffsets)
{
    // 40,000 bytes made on the GPU at once, then 12,000 bytes written from element 1,234: neither is a
    // whole number of pieces, and the second starts inside one.
    constexpr int count = 10000;
    std::vector<uint32_t> values(count);
    std::iota(values.begin(), values.end(), 1u);
    GraphicsBuffer buffer(GraphicsBufferTarget::Structured, count, 4, "Large");
    ASSERT_TRUE(buffer.SetData(values));
    EXPECT_EQ(buffer.GetData<uint32_t>(), values);

    std::vector<uint32_t> patch(3000);
    std::iota(patch.begin(), patch.end(), 0xabc00000u);
    ASSERT_TRUE(buffer.SetData(patch, 1234));
    std::copy(patch.begin(), patch.end(), values.begin() + 1234);
    EXPECT_EQ(buffer.GetData<uint32_t>(), values);
}
