#pragma once
// Places its object's children in a column, top to bottom (see HorizontalOrVerticalLayoutGroup). Main thread only.

#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace Engine
{

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

} // namespace Engine
