#pragma once
// The kind of a socket, which quest tasks and actor states use to find the sockets they watch.
// Its names and values are designer data in the list asset "Enums/SocketType". A plain value; any thread.

#include "GeneralTools/ScriptableEnum/ScriptableEnum.h"

namespace Velmora::VR
{

class SocketType final : public ScriptableEnum
{
public:
    SocketType() = default;
    explicit SocketType(int value) { Value = value; }

    std::string_view GetAssociatedScriptableName() const override { return "Enums/SocketType"; }
};

} // namespace Velmora::VR
