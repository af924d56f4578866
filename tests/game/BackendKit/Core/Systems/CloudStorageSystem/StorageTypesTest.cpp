/*
 * Checks the value types that storage requests are built from, and the mapper that turns platform
 * records into entities and requests into platform records. Two table-driven tests share one path:
 * a row supplies an action and the error it should raise, Catch runs the action and flattens what
 * was thrown into a Thrown, and kind, parameter and message are compared in turn. The
 * stored-object rows begin with the valid record from Object() and alter it before mapping. The
 * remaining tests call the mapper directly for acknowledgements and for lists. No server takes
 * part, so a failure here points to a rule or a conversion.
 */
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/DeleteStorageObjectsRequest.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/ListStorageObjectsRequest.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Requests/SaveStorageObjectRequest.h"
#include "BackendKit/Core/Systems/CloudStorageSystem/Responses/StorageMapper.h"
#include "engine/core/error/ArgumentNullException.h"
#include "engine/core/error/ArgumentOutOfRangeException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Its own namespace, so its using-directive stays in this file when files share a translation unit.
namespace CloudStorageSystemTests
{

using namespace Zandori::Omnira::Core::Systems::CloudStorageSystem;
using Requests::StorageEntry;
using Requests::StorageObjectInfo;

namespace
{

// Runs `build` and reports what it threw: kind, parameter and message ("" for none).
struct Thrown
{
    // One of "null", "range" or "argument", matching the catch clause that ran, or empty when
    // nothing was thrown.
    std::string Kind;
    std::string Param;
    std::string Message;
};
// Handlers are tried from top to bottom, so the two specific kinds stand before ArgumentException;
// a base-class handler placed first would take their exceptions and report "argument" instead. An
// exception of another type is not caught here and fails the test that called it.
Thrown Catch(const std::function<void()>& build)
{
    try
    {
        build();
    }
    catch (const Engine::ArgumentNullException& e)
    {
        return {"null", e.ParamName(), e.BareMessage()};
    }
    catch (const Engine::ArgumentOutOfRangeException& e)
    {
        return {"range", e.ParamName(), e.BareMessage()};
    }
    catch (const Engine::ArgumentException& e)
    {
        return {"argument", e.ParamName(), e.BareMessage()};
    }
    return {"", "", ""};
}

// The filler is ASCII, so count is the length both in bytes and in UTF-16 units, and the limit
// rows can use it without caring which is measured.
std::string Repeat(size_t count)
{
    return std::string(count, 'x');
}

// A record that passes the mapper's checks unchanged. The two 1s are the permissions, and the
// update time is one hour after the creation time, so a row can break one rule without tripping
// another.
Platform::StorageObject Object()
{
    return {"saves", "slot1", "{\"coins\":3}", "v1", "user-1", 1, 1, "2026-01-01T10:00:00Z", "2026-01-01T11:00:00Z"};
}

} // namespace

TEST(StorageTypesTest, RequestsCheckTheirFieldsInOrder)
{
    struct Case
    {
        const char* Name;
        std::function<void()> Build;
        Thrown Expected;
    };
    // Built from a parameter name alone, so this is the text the exception class supplies by
    // itself. Rows that use it expect no custom message, while the others spell theirs out.
    const std::string none = Engine::ArgumentNullException("x").BareMessage();
    // Rows with two faults fix the order of the checks: "entry missing key first" lacks a key and
    // has an empty value, and the key must be the one reported. The (void) cast on the absent list
    // is needed because a type name followed by (std::nullopt) and a semicolon would parse as a
    // declaration, not as a construction.
    const Case cases[] = {
        {"entry without version", [] { StorageEntry("c", "k", "v", std::nullopt); }, {"", "", ""}},
        {"entry empty value", [] { StorageEntry("c", "k", "", "1"); }, {"null", "value", none}},
        {"entry missing key first", [] { StorageEntry("c", std::nullopt, "", "1"); }, {"null", "key", none}},
        {"info without user", [] { StorageObjectInfo("c", "k", std::nullopt); }, {"", "", ""}},
        {"info empty collection", [] { StorageObjectInfo("", "k", "u"); }, {"null", "collection", none}},
        {"list limit 0",
         [] { Requests::ListStorageObjectsRequest("c", 0, std::nullopt); },
         {"range", "limit", "Limit must be greater than zero."}},
        {"list limit -1",
         [] { Requests::ListStorageObjectsRequest("c", -1, std::nullopt); },
         {"range", "limit", "Limit must be greater than zero."}},
        {"list limit 1", [] { Requests::ListStorageObjectsRequest("c", 1, std::nullopt); }, {"", "", ""}},
        {"list no collection",
         [] { Requests::ListStorageObjectsRequest(std::nullopt, 5, std::nullopt); },
         {"null", "collection", "Collection cannot be null or empty."}},
        {"save absent list",
         [] { (void)Requests::SaveStorageObjectRequest(std::nullopt); },
         {"null", "entries", "Storage entries collection cannot be null."}},
        {"save empty list", [] { Requests::SaveStorageObjectRequest(std::vector<StorageEntry>{}); }, {"", "", ""}},
        {"save default element",
         [] {
             // The trailing {} is a default-constructed entry, which the request treats as a null
             // element. The entry before it is valid, so the check has to look past the first
             // element.
             Requests::SaveStorageObjectRequest(std::vector<StorageEntry>{StorageEntry("c", "k", "v", ""), {}});
         },
         {"argument", "entries", "Storage entries collection cannot contain null elements."}},
        {"save same key, other value",
         []
         {
             // Collection, key and version agree and only the value differs, "v" against "w". This
             // is accepted, so duplicates are judged on the value too and not on the key alone.
             Requests::SaveStorageObjectRequest(
                 std::vector<StorageEntry>{StorageEntry("c", "k", "v", ""), StorageEntry("c", "k", "w", "")});
         },
         {"", "", ""}},
        {"save exact duplicate",
         []
         {
             Requests::SaveStorageObjectRequest(
                 std::vector<StorageEntry>{StorageEntry("c", "k", "v", "1"), StorageEntry("c", "k", "v", "1")});
         },
         {"argument", "entries", "Storage entries collection cannot contain duplicate entries."}},
        {"delete default element",
         [] { Requests::DeleteStorageObjectsRequest(std::vector<StorageObjectInfo>{StorageObjectInfo{}}); },
         {"argument", "objectInfos", "Storage object infos collection cannot contain null elements."}},
        {"delete duplicate",
         []
         {
             Requests::DeleteStorageObjectsRequest(
                 std::vector<StorageObjectInfo>{StorageObjectInfo("c", "k", "u"), StorageObjectInfo("c", "k", "u")});
         },
         {"argument", "objectInfos", "Storage object infos collection cannot contain duplicate entries."}},
    };
    for (const Case& c : cases)
    {
        // Fields are compared one by one with the row's name attached, so a failure tells which
        // row and which part differ, and the remaining rows still run.
        Thrown thrown = Catch(c.Build);
        EXPECT_EQ(thrown.Kind, c.Expected.Kind) << c.Name;
        EXPECT_EQ(thrown.Param, c.Expected.Param) << c.Name;
        EXPECT_EQ(thrown.Message, c.Expected.Message) << c.Name;
    }
}

TEST(StorageTypesTest, StoredObjectsAreValidatedWithTheirLimitsInUtf16Units)
{
    Responses::StorageMapper mapper;
    struct Case
    {
        const char* Name;
        // Edits the record in place before it is mapped; the "valid" row leaves it alone to prove
        // that the starting record passes.
        std::function<void(Platform::StorageObject&)> Change;
        Thrown Expected;
    };
    // Sixteen of these are 64 bytes but 32 UTF-16 units, exactly the version limit. A check that
    // counted bytes would refuse them.
    const std::string bird = "\xF0\x9F\x90\xA6"; // two UTF-16 units, four bytes
    const Case cases[] = {
        {"valid", [](auto&) {}, {"", "", ""}},
        {"no version", [](auto& o) { o.Version.clear(); }, {"", "", ""}},
        {"version 32", [](auto& o) { o.Version = Repeat(32); }, {"", "", ""}},
        {"version 33", [](auto& o) { o.Version = Repeat(33); }, {"argument", "version", "Version string too long."}},
        {"version of 16 birds is 32 units",
         [&](auto& o)
         {
             // The starting version "v1" has to go first, otherwise the total would be 2 + 32 = 34
             // units and the row would fail the limit.
             o.Version.clear();
             for (int i = 0; i < 16; ++i)
                 o.Version += bird;
         },
         {"", "", ""}},
        {"collection 129",
         [](auto& o) { o.Collection = Repeat(129); },
         {"argument", "collection", "Collection name too long."}},
        {"key 128", [](auto& o) { o.Key = Repeat(128); }, {"", "", ""}},
        {"key 129", [](auto& o) { o.Key = Repeat(129); }, {"argument", "key", "Key too long."}},
        {"user 65", [](auto& o) { o.UserId = Repeat(65); }, {"argument", "userId", "UserId too long."}},
        {"version tested before key length",
         [](auto& o)
         {
             // Both fields are over their limits, 200 against 128 and 40 against 32, so the
             // expected version error shows which check runs first.
             o.Key = Repeat(200);
             o.Version = Repeat(40);
         },
         {"argument", "version", "Version string too long."}},
        {"empty value", [](auto& o) { o.Value.clear(); }, {"null", "value", "Value cannot be null or empty."}},
        {"no owner", [](auto& o) { o.UserId.clear(); }, {"argument", "userId", "UserId cannot be null or empty."}},
        {"server clock ahead of the device's",
         [](auto& o)
         {
             // Both times move together. Changing only the creation time would leave the update in
             // 2026 and raise the updated-before-created error instead.
             o.CreateTime = "2999-01-01T00:00:00Z";
             o.UpdateTime = o.CreateTime;
         },
         {"", "", ""}},
        {"updated before created",
         [](auto& o) { o.UpdateTime = "2025-01-01T00:00:00Z"; },
         {"argument", "updateTime", "UpdateTime cannot be before CreateTime."}},
        {"equal times", [](auto& o) { o.UpdateTime = o.CreateTime; }, {"", "", ""}},
        {"unreadable create time",
         [](auto& o) { o.CreateTime = "yesterday"; },
         {"argument", "createTime", "createTime is not a valid date-time: 'yesterday'."}},
        {"missing update time",
         [](auto& o) { o.UpdateTime.clear(); },
         {"argument", "updateTime", "updateTime is not a valid date-time: ''."}},
    };
    for (const Case& c : cases)
    {
        // A new record for each row, so that one row's damage does not carry over to the next.
        Platform::StorageObject object = Object();
        c.Change(object);
        Thrown thrown = Catch([&] { mapper.Map(&object); });
        EXPECT_EQ(thrown.Kind, c.Expected.Kind) << c.Name;
        EXPECT_EQ(thrown.Param, c.Expected.Param) << c.Name;
        EXPECT_EQ(thrown.Message, c.Expected.Message) << c.Name;
    }
}

// Unlike a stored object, where a cleared version is accepted, an acknowledgement without a
// version is refused. Times far in the future pass in both.
TEST(StorageTypesTest, AcknowledgementsNeedAVersionButMayCarryAServerClockAhead)
{
    Responses::StorageMapper mapper;
    Platform::StorageObjectAck ack{"saves", "slot1", "v7", "user-1", "2999-01-01T00:00:00Z", "2999-01-01T00:00:01Z"};
    Zandori::Omnira::Core::Systems::CloudStorageSystem::Models::StorageObjectAckEntity entity = mapper.Map(&ack);
    EXPECT_EQ(entity.Version(), "v7");
    EXPECT_EQ(entity.CreateTime(), Engine::DateTime::FromUtc(2999, 1, 1));

    ack.Version.clear();
    Thrown thrown = Catch([&] { mapper.Map(&ack); });
    EXPECT_EQ(thrown.Param, "version");
    EXPECT_EQ(thrown.Message, "Version cannot be null or empty.");
    // The version is still empty from the step above, so the record now has two faults. Getting
    // the key message shows that the key is checked before the version.
    ack.Key.clear();
    EXPECT_EQ(Catch([&] { mapper.Map(&ack); }).Message, "Key value cannot be null or empty.");
}

TEST(StorageTypesTest, MapperConvertsListsInOrderAndWritesWithPermissionOne)
{
    Responses::StorageMapper mapper;
    // The cast selects the list overload, because Map accepts several pointer types and a bare
    // nullptr would not say which is meant. A null list gives an empty result, not an error.
    EXPECT_TRUE(mapper.Map(static_cast<const std::vector<Platform::StorageObject>*>(nullptr)).empty());

    std::vector<Platform::StorageObject> objects = {Object(), Object()};
    objects[1].Key = "slot2";
    auto entities = mapper.Map(&objects);
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[1].Key(), "slot2");
    EXPECT_EQ(entities[0].CreateTime(), Engine::DateTime::FromUtc(2026, 1, 1, 10));
    // One invalid element makes the whole list call throw; the valid first element is not returned
    // on its own.
    objects[1].Value.clear();
    EXPECT_THROW(mapper.Map(&objects), Engine::ArgumentNullException);

    // The entry has no version, which a write allows. The read and write permissions of 1 checked
    // below come from the mapper, as the entry was given none.
    std::vector<StorageEntry> entries = {StorageEntry("c", "k", "v", std::nullopt)};
    auto records = mapper.Map(&entries);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].PermissionRead, 1);
    EXPECT_EQ(records[0].PermissionWrite, 1);
    std::vector<StorageObjectInfo> infos = {StorageObjectInfo("c", "k", "u")};
    auto ids = mapper.Map(&infos);
    EXPECT_EQ(ids[0].UserId, "u");
    // StorageObjectInfo is built from collection, key and user only, so the version in the
    // resulting id stays empty.
    EXPECT_EQ(ids[0].Version, "");
}

} // namespace CloudStorageSystemTests
