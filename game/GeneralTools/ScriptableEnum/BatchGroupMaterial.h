#pragma once
// The material group of a mesh-batcher element: elements of one material merge into the same batch group.
// Its names and values are designer data in the list asset "Enums/BatchGroupMaterialEnum". A plain value; any thread.

#include "GeneralTools/ScriptableEnum/ScriptableEnum.h"

class BatchGroupMaterial final : public ScriptableEnum
{
public:
    BatchGroupMaterial() = default;
    explicit BatchGroupMaterial(int value) { Value = value; }

    std::string_view GetAssociatedScriptableName() const override { return "Enums/BatchGroupMaterialEnum"; }
};
