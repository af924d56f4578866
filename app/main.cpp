#include "engine/core/Log.h"

int main()
{
    Engine::Log::Info("birdtown");
    return 0;
}
