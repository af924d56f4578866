// Regenerates the town's actor skins: the variants of the standard source parts, their hair-and-beard meshes
// under content/meshes/skins and the skin sets under content/skins. Byte-identical on every run.
// Usage: build/bin/make_skins [CONTENT_DIR]   (content/ of the repository by default)

#include "Actors/Modules/Skins/Generator/ActorSkinGenerator.h"
#include "Actors/Modules/Skins/Generator/ActorSkinSetWriter.h"

#include "engine/runtime/ContentDirectory.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string content = argc > 1 ? argv[1] : Engine::BuiltInContentDirectory();
    Velmora::Actors::ActorSkinGenerator generator = Velmora::Actors::ActorSkinGenerator::Standard();
    if (!generator.GenerateAllVariants())
        return 1;
    std::string error;
    if (!Velmora::Actors::ActorSkinSetWriter::Write(generator, content, error))
    {
        std::fprintf(stderr, "make_skins: %s\n", error.c_str());
        return 1;
    }
    std::printf("make_skins: %zu skins written under %s\n", generator.generatedVariants.size(), content.c_str());
    return 0;
}
