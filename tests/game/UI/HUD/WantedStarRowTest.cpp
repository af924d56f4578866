/*
 * A WantedStarRow with five star images is built from JSON, then redrawn and blinked while the
 * tests read back each image's state. Redraw takes the number of filled stars and a rounded level,
 * and the level picks the star to punch. Levels count from 1 and images from 0, so level 3 belongs
 * to image 2. Punch and blink advance with the frames, at 60 to the second.
 */
#include "engine/ui/UiTestSupport.h"

#include "UI/HUD/WantedStarRow.h"

#include "engine/core/Transform.h"
#include "engine/serialization/SceneSerializer.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// Five star images on a canvas with the content's pictures, as the town's wanted HUD has them.
class WantedStarRowTest : public TestSupport::UiFixture
{
protected:
    WantedStarRow* Row = nullptr;

    void SetUp() override
    {
        UiFixture::SetUp();
        nlohmann::json stars = nlohmann::json::array();
        nlohmann::json refs = nlohmann::json::array();
        for (int i = 0; i < 5; ++i)
        {
            // The stars start disabled and empty, so an enabled or filled one can only be the work
            // of the row. Ids 10 to 14 keep clear of the root's id 1, and the references are
            // pushed in the same order, which makes star i the i-th image of the row.
            stars.push_back({{"id", 10 + i},
                             {"name", "Star" + std::to_string(i)},
                             {"components",
                              {{{"type", "RectTransform"}, {"sizeDelta", {56, 56}}},
                               {{"type", "Image"}, {"sprite", "ui/sprites/WantedStarEmpty"}, {"enabled", false}}}}});
            refs.push_back({{"ref", 10 + i}, {"component", "Image"}});
        }
        nlohmann::json document = {{"objects",
                                    {{{"id", 1},
                                      {"name", "WantedHUD"},
                                      {"components",
                                       {{{"type", "RectTransform"}},
                                        {{"type", "Canvas"}},
                                        {{"type", "WantedStarRow"},
                                         {"_stars", refs},
                                         {"_wantedStarActive", "ui/sprites/WantedStar"},
                                         {"_wantedStarInactive", "ui/sprites/WantedStarEmpty"}}}},
                                      {"children", stars}}}}};
        Runtime.Behaviours().BeginBatch();
        auto roots = SceneSerializer::Instantiate(document, "test.json", PersistentScene(), nullptr, Runtime.Assets());
        Runtime.Behaviours().EndBatch(roots);
        Row = roots.front()->GetComponent<WantedStarRow>();
        Frame();
    }
    // Blinking shows in the alpha and punching in the scale, so the two effects can be checked
    // apart.
    float Alpha(int index) const { return Row->StarImage(index)->GetColor().a; }
    float Scale(int index) const { return Row->StarImage(index)->GetTransform().GetLocalScale().x; }
};
} // namespace

TEST_F(WantedStarRowTest, RowFillsTheStarsReachedAndPunchesTheStarOfTheRoundedLevel)
{
    // Three stars reached with a rounded level of 2: images 0 to 2 are filled, and image 1, the
    // second star, is punched.
    Row->Redraw(3, 2);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(Row->StarImage(i)->IsEnabled()) << i;
        EXPECT_EQ(Row->IsStarFilled(i), i < 3) << i;
        EXPECT_EQ(Row->IsPunching(i), i == 1) << i;
    }
    Frames(6);
    EXPECT_GT(Scale(1), 1.0f) << "the punch grows the star";
    // With the six frames before, 26 have passed, enough for the punch to end and the scale to be
    // back at exactly 1.
    Frames(20);
    EXPECT_FALSE(Row->IsPunching(1));
    EXPECT_FLOAT_EQ(Scale(1), 1.0f);

    Row->Redraw(3, 3);
    EXPECT_FALSE(Row->IsPunching(2)) << "no punch when the rounded level reaches the count";
    Row->Redraw(7, 6); // more stars than images: all filled, nothing past the row touched
    EXPECT_TRUE(Row->IsStarFilled(4));
    // A count of 0 hides the whole row instead of showing five empty stars.
    Row->Redraw(0, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Row->StarImage(i)->IsEnabled()) << i;
}

TEST_F(WantedStarRowTest, TopStarBlinksBackAndForthUntilStopped)
{
    Row->Redraw(3, 3);
    Row->StartBlink(3);
    EXPECT_TRUE(Row->IsBlinking());
    Frames(30);
    EXPECT_NEAR(Alpha(2), WantedStarRow::BlinkAlpha, 0.03f) << "down to 0.25 in 0.5 s";
    Frames(30);
    EXPECT_NEAR(Alpha(2), 1.0f, 0.03f) << "and back";
    // A quarter of a second into the second cycle the alpha must be falling again, which shows
    // that the blink repeats.
    Frames(15);
    EXPECT_LT(Alpha(2), 0.9f);
    EXPECT_FLOAT_EQ(Alpha(1), 1.0f) << "only the top star blinks";
    // Starting again during a blink must not leave a second one running: a single stop ends it,
    // restores full alpha at once, and ten more frames do not change that.
    Row->StartBlink(3);
    Row->StopBlink();
    EXPECT_FALSE(Row->IsBlinking());
    EXPECT_FLOAT_EQ(Alpha(2), 1.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(Alpha(2), 1.0f);

    Row->Redraw(0, 0);
    // Level 0 has no top star, as its index would be -1, so no blink may start.
    Row->StartBlink(0);
    EXPECT_FALSE(Row->IsBlinking());
}
