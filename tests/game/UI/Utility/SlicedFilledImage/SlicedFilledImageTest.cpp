#include "engine/ui/UiTestSupport.h"

#include "UI/Utility/SlicedFilledImage/SlicedFilledImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTexture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

using namespace Engine;

namespace
{
// A 200 x 20 bar over a 30 x 30 sprite with 10-unit borders.
class SlicedFilledImageTest : public TestSupport::UiFixture
{
protected:
    Canvas* Root = &MakeCanvas();
    std::shared_ptr<Sprite> Bordered = std::make_shared<Sprite>(std::make_shared<UiTexture>(30, 30), Rect{0, 0, 30, 30},
                                                                Vector4(10, 10, 10, 10), 100.0f);
    SlicedFilledImage* Bar = nullptr;

    void SetUp() override
    {
        RectTransform& rect = MakeRect(*Root, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20}, {0, 0});
        Bar = rect.GetGameObject().AddComponent<SlicedFilledImage>();
        Bar->SetSprite(Bordered);
    }
    const UiMesh& Mesh()
    {
        Ui.ForceUpdateCanvases();
        return Bar->UpdateMesh(Root->GetScaleFactor());
    }
    std::vector<float> Xs()
    {
        std::set<float> values;
        for (const UiVertex& v : Mesh().Vertices())
            values.insert(std::round(v.Position.x * 1000.0f) / 1000.0f);
        return {values.begin(), values.end()};
    }
};
} // namespace

TEST_F(SlicedFilledImageTest, TheFillCutsTheCellsFromItsEdge)
{
    struct Case
    {
        FillDirection direction;
        float fill;
        std::vector<float> xs; // the bar runs from -100 to 100
        int cells;
    };
    for (const Case& c : {Case{FillDirection::Right, 0.5f, {-100, -90, 0}, 6},
                          Case{FillDirection::Left, 0.5f, {0, 90, 100}, 6},
                          Case{FillDirection::Right, 1.0f, {-100, -90, 90, 100}, 9},
                          Case{FillDirection::Up, 0.5f, {-100, -90, 90, 100}, 3}})
    {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Bar->SetFillDirection(c.direction);
        Bar->SetFillAmount(c.fill);
        EXPECT_EQ(Xs(), c.xs);
        EXPECT_EQ(Mesh().IndexCount(), c.cells * 6);
    }
}

TEST_F(SlicedFilledImageTest, TinyFillsDrawNothingAndTheCentreCanStayEmpty)
{
    Bar->SetFillAmount(0.0005f);
    EXPECT_EQ(Mesh().IndexCount(), 0);
    Bar->SetFillAmount(1.3f);
    EXPECT_EQ(Bar->GetFillAmount(), 1.0f);
    Bar->SetFillCenter(false);
    EXPECT_EQ(Mesh().IndexCount(), 8 * 6);
}
