#pragma once
// The town as the game starts it: the publisher SDK's stand-in runs before the town loads, so the banner comes
// up under the HUD and the ads and analytics work as in the game; the SDK's game-wide state is reset after each
// test. Test fixtures derive from it; gtest runs it on the test's thread.

#include "support/TownPlay.h"

namespace TestSupport
{

class TownWithPublisherSdkFixture : public TownPlayFixture
{
protected:
    void BeforeTownLoads() override;
    void TearDown() override;
};

} // namespace TestSupport
