#pragma once
// A sphere or box placed in the world whose agents the DistanceCheckSystem reports. Its transform gives
// the shape: world position = centre, local scale = full size (a sphere's radius is scale x / 2), world
// rotation turns a box; boundary points are inside. Registers with the system while enabled. A component;
// injected by the container before it is first enabled. Main thread only.

#include "GeneralTools/DistanceCheckSystem/AreaFormType.h"
#include "GeneralTools/DistanceCheckSystem/AreaFunction.h"
#include "GeneralTools/ScriptableEnum/AreaZoneType.h"
#include "GeneralTools/StaticList/IStaticListElement.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

class DistanceCheckSystem;

class DistanceCheckArea final : public Engine::Behaviour, public IStaticListElement
{
public:
    ::AreaFormType AreaFormType = ::AreaFormType::Sphere;
    ::AreaFunction AreaFunction = ::AreaFunction::None;
    ::AreaZoneType AreaZoneType;

    void Construct(DistanceCheckSystem& distanceCheckSystem);

    // The engine's instance id of this component: non-zero, fixed for its life. The fourth field of
    // instance patterns.
    int InstanceID();
    // Axis-aligned, centred on the world position and sized by the local scale, whatever form and rotation.
    Engine::Bounds GetWorldBounds() const;

    bool AddedToList() const override { return _addedToList; }
    void SetAddedToList(bool added) override { _addedToList = added; }
    int ElementIndex() const override { return _elementIndex; }
    void SetElementIndex(int index) override { _elementIndex = index; }

    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Engine::Archive& archive) override;

private:
    int _elementIndex = 0;
    // Editor drawing only; the game draws nothing.
    bool _isDrawGizmos = false;
    Engine::Color _color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    Engine::Ref<DistanceCheckSystem> _distanceCheckSystem;
    int _instanceID = 0;
    bool _addedToList = false;
};
