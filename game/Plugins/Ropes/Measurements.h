#pragma once
// A rope's size as it was set up from its spawn curve: lengths in metres, counts of segments and
// particles, the rest distance between neighbours. Plain value; all zero before the rope initialised.

namespace Velmora::Cordelle
{

struct Measurements
{
    // World length of the spawn polyline.
    float spawnCurveLength = 0.0f;
    // World length of the initial particle polyline (differs from spawnCurveLength on scaled objects).
    float realCurveLength = 0.0f;
    int segmentCount = 0;
    // segmentCount + 1.
    int particleCount = 0;
    // Rest distance between neighbours, metres.
    float particleSpacing = 0.0f;

    // The particle nearest `distance` metres along the rope, clamped to the rope's particles; 0 when the
    // spacing is not positive.
    int GetParticleIndexAt(float distance) const;
};

} // namespace Velmora::Cordelle
