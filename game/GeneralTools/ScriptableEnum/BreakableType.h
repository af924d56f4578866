#pragma once
// The kind of a breakable prop; it picks the break effect and which triggers break it.
// Its names and values are designer data in the list asset "Enums/BreakableType". A plain value; any thread.

#include "GeneralTools/ScriptableEnum/ScriptableEnum.h"

class BreakableType final : public ScriptableEnum
{
public:
    BreakableType() = default;
    explicit BreakableType(int value) { Value = value; }

    std::string_view GetAssociatedScriptableName() const override { return "Enums/BreakableType"; }
};
