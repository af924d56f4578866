#include "engine/runtime/ContentDirectory.h"

namespace Engine
{

// The path comes in as a definition on this file alone (engine/CMakeLists.txt): on every compile line it
// would make each object depend on where the tree is checked out, and no clone could reuse another's.
std::string BuiltInContentDirectory()
{
    return BIRDTOWN_CONTENT_DIR;
}

} // namespace Engine
