// A sheet's stamp names its values: the renderer trusts equal stamps to mean equal values.
#include "engine/render/assets/PropertySheet.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace Engine;

TEST(PropertySheetTest, StampsChangeWithEveryChangeAndCopiesShareThem)
{
    PropertySheet sheet;
    EXPECT_EQ(sheet.Stamp(), 0u);
    std::set<uint64_t> seen{sheet.Stamp()};
    auto changed = [&](const char* what)
    { EXPECT_TRUE(seen.insert(sheet.Stamp()).second) << what << " kept an earlier stamp"; };
    sheet.SetFloat(1, 0.5f);
    changed("SetFloat");
    sheet.SetFloat(1, 0.5f);
    changed("setting the same value");
    sheet.SetColor(2, Color::Red());
    changed("SetColor");
    sheet.SetVectorArray(3, {Vector4(1.0f)});
    changed("SetVectorArray");
    PropertySheet other;
    other.SetFloat(9, 1.0f);
    sheet.MergeFrom(other);
    changed("MergeFrom");
    sheet.Remove(9);
    changed("Remove");

    PropertySheet copy = sheet;
    EXPECT_EQ(copy.Stamp(), sheet.Stamp());
    copy.SetInt(4, 2);
    EXPECT_NE(copy.Stamp(), sheet.Stamp());
    EXPECT_TRUE(seen.insert(copy.Stamp()).second);

    PropertySheet moved = std::move(copy);
    EXPECT_TRUE(moved.Has(4));
    EXPECT_TRUE(copy.Empty()); // NOLINT(bugprone-use-after-move): moved-from sheets are empty
    EXPECT_NE(copy.Stamp(), moved.Stamp());
    EXPECT_TRUE(seen.insert(copy.Stamp()).second) << "the emptied sheet names new values";

    sheet.Clear();
    changed("Clear");
}
