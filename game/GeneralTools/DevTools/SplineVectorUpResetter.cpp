#include "GeneralTools/DevTools/SplineVectorUpResetter.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "platform/splines/SplineContainer.h"

BIRDTOWN_REGISTER_COMPONENT(SplineVectorUpResetter)

void SplineVectorUpResetter::Reset()
{
    auto* container = GetGameObject().GetComponent<Platform::SplineContainer>();
    Platform::Spline* spline = container != nullptr ? container->Spline() : nullptr;
    if (spline == nullptr)
        return;
    std::vector<Platform::BezierKnot> knots = spline->Knots();
    for (Platform::BezierKnot& knot : knots)
    {
        // Read back in [0, 360), so a knot rolled by any amount keeps the same pitch and yaw.
        const Engine::Vector3 angles = Engine::EulerAngles(knot.Rotation);
        knot.Rotation = Engine::Euler(angles.x, angles.y, 0.0f);
    }
    spline->SetKnots(std::move(knots));
}
