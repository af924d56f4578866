#pragma once
// Sizes its own rectangle to the minimum or preferred size of its content (the layout elements on
// its object, such as a layout group or a text), per axis, in the canvas's layout pass.
// Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/ui/layout/ILayoutController.h"

#include <span>
#include <utility>

namespace Engine
{

enum class FitMode
{
    Unconstrained,
    MinSize,
    PreferredSize,
};
std::span<const std::pair<FitMode, const char*>> EnumNames(FitMode);

class ContentSizeFitter : public Behaviour, public ILayoutController
{
public:
    FitMode GetHorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode mode) { _horizontalFit = mode; }
    FitMode GetVerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode mode) { _verticalFit = mode; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool ControlsOwnSize() const override { return true; }

    void Serialize(Archive& archive) override;

private:
    void Fit(int axis);

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

} // namespace Engine
