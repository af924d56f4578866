/*
 * Fills voice line databases by hand and checks what a lookup by prompt, flag and voice hands
 * back. The first test covers random picks among lines that share one key, and the lookups that
 * must miss. The second covers the static text helpers and a lookup that can succeed only through
 * the generic prompt they produce. No audio is needed, since entries are told apart by address.
 */
#include "Plugins/Voicelines/VoiceLineDatabase.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
VoiceLineEntry Line(std::string voice, std::string prompt)
{
    return {std::move(voice), std::move(prompt), nullptr};
}
} // namespace

TEST(VoiceLineDatabaseTest, HandsOutRandomLinesWithoutRepeatsFiledCaseSensitively)
{
    VoiceLineDatabase database;
    for (int i = 0; i < 3; ++i)
        database.AddVoiceLine(Line("v1", "PoopedOn"));
    database.AddVoiceLine(Line("v1", "IdleWalk"));
    database.AddVoiceLine(Line("", "PoopedOn"));
    database.AddVoiceLine(Line("v1", ""));
    database.Initialize();

    const VoiceLineEntry* previous = nullptr;
    std::set<const VoiceLineEntry*> seen;
    for (int i = 0; i < 60; ++i)
    {
        const VoiceLineEntry* line = database.GetVoiceline("PoopedOn", false, "v1");
        ASSERT_NE(line, nullptr);
        EXPECT_NE(line, previous);
        previous = line;
        seen.insert(line);
    }
    EXPECT_EQ(seen.size(), 3u);
    // A lone line has to repeat: the rule against handing out the same line twice running yields
    // when there is nothing else to pick.
    const VoiceLineEntry* only = database.GetVoiceline("IdleWalk", false, "v1");
    EXPECT_EQ(database.GetVoiceline("IdleWalk", false, "v1"), only);
    EXPECT_EQ(database.GetVoiceline("poopedon", false, "v1"), nullptr);
    EXPECT_EQ(database.GetVoiceline("PoopedOn", true, "v1"), nullptr);
    EXPECT_EQ(database.GetVoiceline("PoopedOn", false, "v2"), nullptr);
    EXPECT_EQ(database.GetVoiceline("   ", false, "v1"), nullptr);
}

TEST(VoiceLineDatabaseTest, FallbackPromptsAndCleaning)
{
    EXPECT_EQ(VoiceLineDatabase::GenerateCustomPrompt("so the PLAYER Took Off Your hat"),
              "player took off an item of your clothing");
    EXPECT_EQ(VoiceLineDatabase::GenerateCustomPrompt("hello"), "");
    EXPECT_EQ(VoiceLineDatabase::NormalizePrompt(
                  "  Hat(clone). It is not your item, it is an item that player can use on you or put on you... "),
              "hat");

    // No line is filed for the shoe, so the lookup must fall back to the generic prompt to find
    // one. Initialize is not called here.
    VoiceLineDatabase database;
    database.AddVoiceLine(Line("v1", "player took off an item of your clothing"));
    EXPECT_NE(database.GetVoiceline("Player took off your shoe", false, "v1"), nullptr);
}
