#pragma once
// The kind of a socketable object; a socket takes the kinds it lists.
// Its names and values are designer data in the list asset "Enums/SocketableType". A plain value; any thread.

#include "GeneralTools/ScriptableEnum/ScriptableEnum.h"

namespace Velmora::VR
{

class SocketableType final : public ScriptableEnum
{
public:
    SocketableType() = default;
    explicit SocketableType(int value) { Value = value; }

    std::string_view GetAssociatedScriptableName() const override { return "Enums/SocketableType"; }
};

} // namespace Velmora::VR
