#include "UiTestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiComponentCast.h"
#include "engine/ui/layout/ILayoutController.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

using namespace Engine;

namespace
{
class UiComponentCastTest : public TestSupport::UiFixture
{
};
} // namespace

TEST_F(UiComponentCastTest, AnswersMatchDynamicCastForEveryClassAskedAgainAndAgain)
{
    // Each class's answer is kept after the first ask: asking twice must still give the cast's answer,
    // with the pointer adjusted for interfaces that are not the first base.
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas, "Image", {10, 10});
    GameObject& go = image.GetGameObject();
    auto* group = go.AddComponent<CanvasGroup>();
    auto* layout = go.AddComponent<VerticalLayoutGroup>();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        for (const auto& component : go.Components())
        {
            Component& c = *component;
            EXPECT_EQ(ComponentAs<Graphic>(c), dynamic_cast<Graphic*>(&c));
            EXPECT_EQ(ComponentAs<ILayoutElement>(c), dynamic_cast<ILayoutElement*>(&c));
            EXPECT_EQ(ComponentAs<ILayoutController>(c), dynamic_cast<ILayoutController*>(&c));
            EXPECT_EQ(ComponentAs<CanvasGroup>(c), dynamic_cast<CanvasGroup*>(&c));
            EXPECT_EQ(IsComponentOfClass<RectTransform>(c), dynamic_cast<RectTransform*>(&c) != nullptr);
        }
        EXPECT_EQ(FirstComponentAs<Graphic>(go), &image);
        EXPECT_EQ(FirstComponentAs<CanvasGroup>(go), group);
        EXPECT_EQ(FirstComponentAs<ILayoutController>(go), static_cast<ILayoutController*>(layout));
    }
    // Like GetComponent, the first is the first not being destroyed.
    Object::Destroy(group);
    EXPECT_EQ(FirstComponentAs<CanvasGroup>(go), nullptr);
    EXPECT_EQ(FirstComponentAs<CanvasGroup>(go), go.GetComponent<CanvasGroup>());
}
