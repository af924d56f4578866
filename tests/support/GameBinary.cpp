#include "support/GameBinary.h"

namespace TestSupport
{

// The path comes in as a definition on this file alone (tests/CMakeLists.txt), so the other test objects do
// not depend on where the tree is checked out.
std::string GameBinary()
{
    return BIRDTOWN_BINARY;
}

} // namespace TestSupport
