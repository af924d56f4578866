#pragma once
// An explicit intent: the activity class to start, an action and typed extras. A plain value; any thread.

#include "platform/android/AndroidValue.h"

#include <map>
#include <string>

namespace Platform
{

struct AndroidIntent
{
    std::string ClassName;
    std::string Action;
    std::map<std::string, AndroidValue> Extras;
};

} // namespace Platform
