/*
 * Checks when an archive calls OnBeforeSerialize and OnAfterDeserialize on a nested object. Summed
 * works with sum but stores parts, so a write must call the first hook before the field goes out,
 * and a read must call the second once it is in. Holder puts Summed behind a named field, so the
 * tests reach the hooks through Field and never call them directly.
 */
#include "engine/serialization/Archive.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <numeric>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Stored as its parts, used through the sum it rebuilds; a negative sum is data it refuses.
struct Summed
{
    std::vector<int> parts;
    int sum = 0;
    int beforeCalls = 0;
    void Serialize(Archive& a) { a.Field("parts", parts); }
    void OnBeforeSerialize()
    {
        ++beforeCalls;
        // One element is enough to rebuild the same sum: with sum at 10, the stored list is [10],
        // whatever parts held before.
        parts = {sum};
    }
    bool OnAfterDeserialize()
    {
        sum = std::accumulate(parts.begin(), parts.end(), 0);
        return sum >= 0;
    }
};

struct Holder
{
    Summed summed;
    void Serialize(Archive& a) { a.Field("summed", summed); }
};

class ArchiveCallbacksTest : public ::testing::Test
{
protected:
    // data is a copy owned by this call, so callers can pass temporaries and it outlives the
    // archive built on it.
    void Read(nlohmann::json data, Holder& holder)
    {
        JsonArchive archive(Archive::Mode::Read, data, _context);
        holder.Serialize(archive);
    }
    void SetUp() override { _context.File = "test.json"; }
    SerializationContext _context;
};
} // namespace

TEST_F(ArchiveCallbacksTest, ReadRebuildsAfterLoadingAndWriteRefreshesTheStoredFormFirst)
{
    Holder holder;
    Read(nlohmann::json::parse(R"({"summed": {"parts": [1, 2, 4]}})"), holder);
    EXPECT_EQ(7, holder.summed.sum);

    holder.summed.sum = 10;
    nlohmann::json written = nlohmann::json::object();
    JsonArchive archive(Archive::Mode::Write, written, _context);
    holder.Serialize(archive);
    EXPECT_EQ(1, holder.summed.beforeCalls);
    EXPECT_EQ(nlohmann::json::parse(R"({"summed": {"parts": [10]}})"), written);
}

TEST_F(ArchiveCallbacksTest, RefusedDataFailsTheFieldAndAnAbsentFieldCallsNothing)
{
    Holder holder;
    // A non-zero start tells an untouched object from a rebuilt one, since summing the empty parts
    // would give 0.
    holder.summed.sum = 5;
    Read(nlohmann::json::object(), holder);
    EXPECT_EQ(5, holder.summed.sum) << "no data, no rebuild";

    try
    {
        Read(nlohmann::json::parse(R"({"summed": {"parts": [1, -3]}})"), holder);
        ADD_FAILURE() << "refused data loaded";
    }
    catch (const SerializationError& e)
    {
        std::string message = e.what();
        EXPECT_NE(message.find("test.json"), std::string::npos) << message;
        EXPECT_NE(message.find("summed"), std::string::npos) << message;
        EXPECT_NE(message.find("inconsistent"), std::string::npos) << message;
    }
}
