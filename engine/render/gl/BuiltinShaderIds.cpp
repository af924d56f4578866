/*
 * Creates the shared id table on the first Get call.
 */
#include "engine/render/gl/BuiltinShaderIds.h"

namespace Engine
{

const BuiltinShaderIds& BuiltinShaderIds::Get()
{
    static const BuiltinShaderIds ids;
    return ids;
}

} // namespace Engine
