#pragma once
// A headless GL context opened on construction, for fixtures that make a renderer right after it: a member
// declared before the RenderSystem member, whose Open the test asserts before it loads anything.

#include "engine/window/HeadlessContext.h"

#include <string>

namespace TestSupport
{

struct OpenedContext
{
    Engine::HeadlessContext Context;
    std::string Error;
    bool Open = Context.Open(Error);
};

} // namespace TestSupport
