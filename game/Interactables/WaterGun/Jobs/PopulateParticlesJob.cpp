/*
 * Steps a particle by updating its velocity before its position: from rest, with gravity -9.8 and
 * a frame of 0.02 s, the velocity becomes -0.196 and the position moves by -0.00392.
 */
#include "Interactables/WaterGun/Jobs/PopulateParticlesJob.h"

void PopulateParticlesJob::Execute(int index) const
{
    WaterFlowParticle& particle = particles[static_cast<size_t>(index)];
    particle.velocity += (gravity - particle.velocity) * deltaTime;
    particle.position += particle.velocity * deltaTime;
    particle.localPosition = Engine::Vector3(worldToLocal * Engine::Vector4(particle.position, 1.0f));
    // The volume from emission is overwritten with the current valve, so the tube thickens or
    // thins along its whole length at once.
    particle.volume = valve;
}
