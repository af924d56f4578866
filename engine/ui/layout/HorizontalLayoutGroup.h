#pragma once
// Places its object's children in a row, left to right (see HorizontalOrVerticalLayoutGroup). Main thread only.

#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace Engine
{

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup
{
public:
    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

} // namespace Engine
