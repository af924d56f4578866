/*
 * Both pushes make one pass over the mixer's bones, skip a bone whose body reference is empty, and
 * scale the force by the same falloff.
 */
#include "Actors/BlendollMixer/BlendollMixerExtension.h"

#include "Actors/BlendollMixer/BlendollMixer.h"

#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace
{
// Takes the distance already squared, so no root is needed: 0.5 m arrives as 0.25 and gives 0.75.
// The clamp keeps far bodies at zero; without it 2 m would give -3 and reverse the push.
float Falloff(float squaredDistance)
{
    return 1.0f - std::min(squaredDistance, 1.0f);
}
} // namespace

void BlendollMixerExtension::AddForce(BlendollMixer& mixer, const Engine::Vector3& force, const Engine::Vector3& point,
                                      Engine::ForceMode forceMode)
{
    for (BlendollMixer::Bone& bone : mixer.Bones())
        if (Engine::Rigidbody* body = bone.rigidbody.Get())
            body->AddForce(force * Falloff(Engine::SqrMagnitude(point - body->GetPosition())), forceMode);
}

void BlendollMixerExtension::Explosion(BlendollMixer& mixer, float force, const Engine::Vector3& point,
                                       Engine::ForceMode forceMode)
{
    for (BlendollMixer::Bone& bone : mixer.Bones())
        if (Engine::Rigidbody* body = bone.rigidbody.Get())
        {
            // Kept unnormalized because the falloff needs its real length; only the direction is
            // normalized.
            Engine::Vector3 toPoint = point - body->GetPosition();
            body->AddForce(Engine::Normalize(toPoint) * force * Falloff(Engine::SqrMagnitude(toPoint)), forceMode);
        }
}
