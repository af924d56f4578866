#pragma once
// Overrides the layout sizes of its object (UI units; negative leaves a value to the other
// elements), with priority 1 over images and texts, or takes the object out of its parent's
// layout group. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace Engine
{

class LayoutElement : public Behaviour, public ILayoutElement
{
public:
    bool GetIgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool ignore) { _ignoreLayout = ignore; }
    void SetMinWidth(float v) { _minWidth = v; }
    void SetMinHeight(float v) { _minHeight = v; }
    void SetPreferredWidth(float v) { _preferredWidth = v; }
    void SetPreferredHeight(float v) { _preferredHeight = v; }
    void SetFlexibleWidth(float v) { _flexibleWidth = v; }
    void SetFlexibleHeight(float v) { _flexibleHeight = v; }
    void SetLayoutPriority(int priority) { _layoutPriority = priority; }

    float MinWidth() override { return _minWidth; }
    float PreferredWidth() override { return _preferredWidth; }
    float FlexibleWidth() override { return _flexibleWidth; }
    float MinHeight() override { return _minHeight; }
    float PreferredHeight() override { return _preferredHeight; }
    float FlexibleHeight() override { return _flexibleHeight; }
    int LayoutPriority() override { return _layoutPriority; }

    void Serialize(Archive& archive) override;

private:
    bool _ignoreLayout = false;
    float _minWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredWidth = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleWidth = -1.0f;
    float _flexibleHeight = -1.0f;
    int _layoutPriority = 1;
};

} // namespace Engine
