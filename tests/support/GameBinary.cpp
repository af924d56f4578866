#include "support/GameBinary.h"

namespace TestSupport
{

// The paths come in as definitions on this file alone (tests/CMakeLists.txt), so the other test objects do
// not depend on where the tree is checked out.
std::string GameBinary()
{
    return BIRDTOWN_BINARY;
}

std::string BuildFolder()
{
    return BIRDTOWN_BUILD_FOLDER;
}

std::string CMakeProgram()
{
    return BIRDTOWN_CMAKE;
}

} // namespace TestSupport
