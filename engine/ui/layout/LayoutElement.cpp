/*
 * Saves and loads the per-object layout overrides; the sizes are stored as they are, so a negative
 * "no opinion" value is written like any other and needs no separate flag.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/serialization/Archive.h"

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(LayoutElement)

void LayoutElement::Serialize(Archive& archive)
{
    archive.Field("ignoreLayout", _ignoreLayout);
    archive.Field("minWidth", _minWidth);
    archive.Field("minHeight", _minHeight);
    archive.Field("preferredWidth", _preferredWidth);
    archive.Field("preferredHeight", _preferredHeight);
    archive.Field("flexibleWidth", _flexibleWidth);
    archive.Field("flexibleHeight", _flexibleHeight);
    archive.Field("layoutPriority", _layoutPriority);
}

} // namespace Engine
