/*
 * Advances one rope by equal sub-steps, storing no velocity: it is the difference between a
 * particle's position and its previous one. Each sub-step moves the free particles, pushes
 * overlapping ones apart, then repeats sweeps over sticks, planes and targets. A correction that
 * moves a position but not its previous one therefore also changes the speed in the next sub-step.
 * Results leave through shared buffers, which is why Execute can be const.
 */
#include "Plugins/Ropes/SimulateRopeJob.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Cordelle
{

namespace
{
// Below this two particles count as one point: the push between them has no direction.
constexpr float RopeCoincidentDistance = 1e-6f;

// Zero stays zero instead of dividing, so a pinned particle has no weight in the stick solver.
inline float RopeInverseMass(float massMultiplier)
{
    return massMultiplier > 0.0f ? 1.0f / massMultiplier : massMultiplier;
}
} // namespace

bool SimulateRopeJob::Approximately(const Engine::Vector3& a, const Engine::Vector3& b, float tolerance)
{
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance && std::abs(a.z - b.z) < tolerance;
}

void SimulateRopeJob::Execute() const
{
    // Outputs are cleared before the early return, so a run without sub-steps does not leave the
    // last run's feedback or change flag behind.
    for (Engine::Vector3& feedback : particleTargetFeedbacks)
        feedback = Engine::Vector3(0.0f);
    if (isChanged.Length() > 0)
        isChanged[0] = 0;
    // The negated comparison also refuses a NaN step time.
    if (substeps < 1 || !(substepTime > 0.0f))
        return;

    Engine::Vector3* positions = rope.positions.begin();
    Engine::Vector3* previous = rope.prevPositions.begin();
    ParticleSettings* settings = rope.particleSettings.begin();
    const int n = std::min({rope.positions.Length(), rope.prevPositions.Length(), rope.particleSettings.Length()});
    const float h = substepTime;
    const float r = 1.0f / h;
    bool forward = sweepForward.Length() > 0 ? sweepForward[0] != 0 : true;
    bool changed = false;
    const int planeParticles = std::min(collisionPlanesActive.Length(), n);
    // An open rope of 5 particles has 4 sticks; a loop has 5, the last joining particle 4 to 0.
    // Below two particles there are none, so the modulo by n never sees zero.
    const int stickCount = n < 2 ? 0 : (isLoop ? n : n - 1);

    for (int sub = 0; sub < substeps; ++sub)
    {
        for (int i = 0; i < n; ++i)
        {
            if (settings[i].massMultiplier == 0.0f)
            {
                // A pinned particle keeps no velocity, so it starts from rest if its multiplier
                // later becomes positive.
                previous[i] = positions[i];
                continue;
            }
            const Engine::Vector3 p = positions[i];
            const Engine::Vector3 q = previous[i];
            if (!Approximately(p, q, 0.0001f))
                changed = true;
            previous[i] = p;
            // With h 0.02, a last move of 0.01, an acceleration of -10 and no loss, the speed is
            // 0.5 - 0.2 = 0.3 and the move 0.006.
            positions[i] = p + h * energyKept * ((p - q) * r + externalAcceleration * h);
        }

        if (selfCollision && n > 0)
        {
            for (int a = 0; a < n; ++a)
            {
                if (!settings[a].canCollideWithRope)
                    continue;
                for (int b = 0; b < n; ++b)
                {
                    if (b == a)
                        continue;
                    const Engine::Vector3 delta = positions[a] - positions[b];
                    const float d = Engine::Magnitude(delta);
                    if (!(selfRadius > d) || d <= RopeCoincidentDistance)
                        continue;
                    // Each side takes half the overlap: at selfRadius 0.1 and distance 0.06 both
                    // move 0.02 and end 0.1 apart.
                    const Engine::Vector3 c = delta / d * (selfRadius - d) * 0.5f;
                    positions[a] += c;
                    if (settings[b].canCollideWithRope)
                        positions[b] -= c;
                }
                for (const NativeRope& other : ropesToCollide)
                {
                    const int m = other.positions.Length();
                    const Engine::Vector3* theirs = other.positions.begin();
                    for (int b = 0; b < m; ++b)
                    {
                        const Engine::Vector3 delta = positions[a] - theirs[b];
                        const float d = Engine::Magnitude(delta);
                        if (!(selfRadius > d) || d <= RopeCoincidentDistance)
                            continue;
                        // The other rope is only read, so this particle takes the whole overlap
                        // itself.
                        positions[a] += delta / d * (selfRadius - d);
                    }
                }
            }
        }

        for (int iteration = 0; iteration < solverIterations; ++iteration)
        {
            for (int k = 0; k < stickCount; ++k)
            {
                const int s = forward ? k : stickCount - 1 - k;
                const int i = s;
                const int j = (s + 1) % n;
                const Engine::Vector3 delta = positions[i] - positions[j];
                const float length = Engine::Magnitude(delta);
                const Engine::Vector3 u = length > 0.0f ? delta / length : Engine::Vector3(0.0f);
                const float e = (length - desiredSpacing) * stiffness;
                const float wi = RopeInverseMass(settings[i].massMultiplier);
                const float wj = RopeInverseMass(settings[j].massMultiplier);
                const float sum = wi + wj;
                // Two pinned ends give a sum of zero and no movement. For a stick 0.04 too long at
                // stiffness 1, equal masses move 0.02 each; with one end pinned the other moves
                // all 0.04.
                const float w = sum > 0.0f ? 1.0f / sum : sum;
                positions[i] -= u * e * wi * w;
                positions[j] += u * e * wj * w;
            }

            if (collisionsEnabled)
            {
                for (int i = 0; i < planeParticles; ++i)
                {
                    if (!settings[i].canCollideWithColliders)
                        continue;
                    // The clamp keeps a particle inside its own row of planes; with 3 per
                    // particle, plane 1 of particle 4 is at index 13.
                    const int active = std::clamp(collisionPlanesActive[i], 0, maxCollisionPlanesPerParticle);
                    for (int k = 0; k < active; ++k)
                    {
                        CollisionPlane& plane = collisionPlanes[maxCollisionPlanesPerParticle * i + k];
                        const float dist = Engine::Dot(positions[i] - plane.point, plane.normal);
                        if (!(dist <= radius))
                            continue;
                        const float pen = radius - dist;
                        positions[i] += plane.normal * pen;
                        // Adds to what the plane already holds; this job does not reset it.
                        plane.feedback -= plane.normal * pen * settings[i].massMultiplier;
                        const Engine::Vector3 g = (positions[i] - previous[i]) - plane.velocityChange;
                        const float G = Engine::Magnitude(g);
                        // Friction moves the previous position along the slide, at most by its
                        // full length, so it can stop the slide but not reverse it: pen 0.01 and
                        // friction 0.5 take 0.005 off a slide of 0.02.
                        const float step = std::isnan(G) ? pen * friction : std::min(G, pen * friction);
                        if (G > 0.0f)
                            previous[i] += g / G * step;
                    }
                }
            }

            for (int t = 0; t < particleTargets.Length(); ++t)
            {
                const ParticleTarget& target = particleTargets[t];
                if (target.particleIndex < 0 || target.particleIndex >= n)
                    continue;
                Engine::Vector3& p = positions[target.particleIndex];
                const Engine::Vector3 delta = (target.position - p) * target.stiffness;
                p += delta;
                // Sums the opposite of each pull, weighted by mass, over all iterations and
                // sub-steps.
                if (t < particleTargetFeedbacks.Length())
                    particleTargetFeedbacks[t] -= delta * settings[target.particleIndex].massMultiplier;
            }

            // Alternating the direction evens out the bias towards the sticks solved last.
            forward = !forward;
        }
    }

    if (isChanged.Length() > 0)
        isChanged[0] = changed ? 1 : 0;
    if (sweepForward.Length() > 0)
        sweepForward[0] = forward ? 1 : 0;
}

} // namespace Velmora::Cordelle
