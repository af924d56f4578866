// A sheet's stamp names its values: the renderer trusts equal stamps to mean equal values.
#include "engine/render/assets/PropertySheet.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using namespace Engine;

// Only one direction is promised: equal stamps mean equal values, but equal values may well carry
// different stamps.
TEST(PropertySheetTest, StampsChangeWithEveryChangeAndCopiesShareThem)
{
    PropertySheet sheet;
    EXPECT_EQ(sheet.Stamp(), 0u);
    // Holds the empty sheet's stamp from the start, so no later state may reuse that one either.
    std::set<uint64_t> seen{sheet.Stamp()};
    // The insertion fails on a duplicate, which compares the stamp with all those recorded so far
    // and not just with the previous one.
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
    const std::vector<Vector4> refill = {Vector4(2.0f), Vector4(3.0f)};
    sheet.CopyVectorArray(3, refill);
    changed("CopyVectorArray");
    EXPECT_EQ(std::get<std::vector<Vector4>>(*sheet.Find(3)), refill);
    PropertySheet other;
    other.SetFloat(9, 1.0f);
    sheet.MergeFrom(other);
    changed("MergeFrom");
    // Property 9 came from the merge, so the values are back to what they were before it, yet the
    // stamp must still be new.
    sheet.Remove(9);
    changed("Remove");

    PropertySheet copy = sheet;
    EXPECT_EQ(copy.Stamp(), sheet.Stamp());
    copy.SetInt(4, 2);
    EXPECT_NE(copy.Stamp(), sheet.Stamp());
    // Stamps must differ across sheets too: the copy's new stamp goes into the same set as those
    // of the original.
    EXPECT_TRUE(seen.insert(copy.Stamp()).second);

    PropertySheet moved = std::move(copy);
    EXPECT_TRUE(moved.Has(4));
    EXPECT_TRUE(copy.Empty()); // NOLINT(bugprone-use-after-move): moved-from sheets are empty
    EXPECT_NE(copy.Stamp(), moved.Stamp());
    // A moved-from sheet may keep neither the stamp that went with its values nor any earlier one,
    // 0 included.
    EXPECT_TRUE(seen.insert(copy.Stamp()).second) << "the emptied sheet names new values";

    sheet.Clear();
    changed("Clear");
}

// Copying over a sheet assigns in place where it holds the same properties: the result is the source's
// values and stamp whatever the sheet held before.
TEST(PropertySheetTest, CopyingOverASheetGivesTheSourcesValuesAndStamp)
{
    PropertySheet source;
    source.SetVectorArray(1, {Vector4(1.0f), Vector4(2.0f)});
    source.SetFloat(2, 0.5f);
    using Fill = void (*)(PropertySheet&);
    // The lambdas capture nothing, so they convert to plain function pointers. Against the
    // source's two-element array and float, the targets make the assignment shrink an array (5 to
    // 2), grow one (0 to 2), change kinds, swap an id and drop an extra property.
    const std::vector<std::pair<const char*, Fill>> targets = {
        {"empty", [](PropertySheet&) {}},
        {"the same properties, a longer array",
         [](PropertySheet& t)
         {
             t.SetVectorArray(1, std::vector<Vector4>(5, Vector4(9.0f)));
             t.SetFloat(2, 4.0f);
         }},
        {"the same properties, a shorter array",
         [](PropertySheet& t)
         {
             t.SetVectorArray(1, {});
             t.SetFloat(2, 4.0f);
         }},
        {"the same ids, another kind",
         [](PropertySheet& t)
         {
             t.SetInt(1, 3);
             t.SetVectorArray(2, {Vector4(9.0f)});
         }},
        {"other ids",
         [](PropertySheet& t)
         {
             t.SetVectorArray(1, {Vector4(9.0f), Vector4(9.0f)});
             t.SetFloat(7, 1.0f);
         }},
        {"more properties",
         [](PropertySheet& t)
         {
             t.SetVectorArray(1, {Vector4(9.0f), Vector4(9.0f)});
             t.SetFloat(2, 4.0f);
             t.SetInt(3, 1);
         }},
    };
    for (const auto& [what, fill] : targets)
    {
        PropertySheet copy;
        fill(copy);
        // The sheet exists already, so this runs the assignment operator and not the copy
        // constructor.
        copy = source;
        EXPECT_EQ(copy.Values(), source.Values()) << what;
        EXPECT_EQ(copy.Stamp(), source.Stamp()) << what;
    }
}
