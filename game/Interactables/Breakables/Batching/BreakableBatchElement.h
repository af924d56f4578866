#pragma once
// An intact breakable prop's mesh that merges into the breakable batch group listing it. A break
// deactivates the breakable's object, which disables this element and sends it to sleep, and its group
// rebuilds without it; it wakes into the merged mesh again only if its object is activated again.
// A component; main thread only.

#include "GeneralTools/ScriptableEnum/BatchGroupMaterial.h"
#include "GeneralTools/StaticList/IStaticListElement.h"
#include "Interactables/Breakables/Batching/BreakableBasedBatchSharedData.h"
#include "Plugins/VelmoraBatcher/Core/BatchableBehaviour.h"

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <vector>

class Breakable;

namespace Engine
{
class Rigidbody;
}

class BreakableBatchElement : public Velmora::Batcher::BatchableBehaviour<BreakableBasedBatchSharedData>,
                              public IStaticListElement
{
public:
    void Serialize(Engine::Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsSleeping() const { return _isSleeping; }
    void SetIsSleeping(bool sleeping) { _isSleeping = sleeping; }
    const BatchGroupMaterial& GroupMaterial() const { return _groupMaterial; }
    Breakable* GetBreakable() const { return _breakable.Get(); }
    void ForceWake();
    void ForceSleep();
    // Shaped as the breakable's break event: marks the element's record broken while it is in a group.
    void UpdateState(Breakable* breakable, const std::vector<Engine::Ref<Engine::Rigidbody>>& parts);

    // IStaticListElement
    bool AddedToList() const override { return _addedToList; }
    void SetAddedToList(bool added) override { _addedToList = added; }
    int ElementIndex() const override { return _elementIndex; }
    void SetElementIndex(int index) override { _elementIndex = index; }

    Engine::Event<BreakableBatchElement&> OnWakeUp;
    Engine::Event<BreakableBatchElement&> OnSleep;

protected:
    BreakableBasedBatchSharedData CreateDefaultSharedData() override { return {}; }
    void OnAwake() override;

private:
    bool _isSleeping = false;
    BatchGroupMaterial _groupMaterial;
    Engine::Ref<Breakable> _breakable;
    bool _addedToList = false;
    int _elementIndex = 0;
};
