/*
 * Derives world poses lazily from local values. Setters write local fields and call MarkDirty,
 * which stamps the transform and flags its subtree; a later world read goes through Rebuild, which
 * cleans the parent chain before using it. World-space setters convert into the parent's space
 * first, so they can trigger the parent's rebuild. Stamps feed Version, so readers can detect a
 * change without computing a pose.
 */
#include "engine/core/Transform.h"

#include "engine/core/Archive.h"
#include "engine/core/BehaviourRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

namespace Engine
{

BIRDTOWN_REGISTER_COMPONENT(Transform)

Transform::~Transform()
{
    for (ChangeListener* listener : _listeners)
        listener->TransformDestroyed(*this);
}

void Transform::AddChangeListener(ChangeListener& listener)
{
    // No duplicate check: a listener added twice hears each change twice, and one
    // RemoveChangeListener call drops both entries.
    _listeners.push_back(&listener);
    _listened = true;
    // Listeners hear a transform turn dirty, and GetPosition leaves a root dirty while nobody listens.
    UpdateCache();
}

void Transform::RemoveChangeListener(ChangeListener& listener)
{
    std::erase(_listeners, &listener);
    _listened = !_listeners.empty();
}

namespace
{
// Every change takes the next stamp. Transforms are made and changed on the main thread only (the scene and
// the setters check it in debug builds), so the counter has one writer: a plain load and store rather than a
// locked add, which would also wait for every store before it to drain. Atomic so that other threads may
// read it.
std::atomic<uint64_t> gLatestStamp{0};
} // namespace

// The first stamp is 1, above the initial _versionSeen of 0, so a new transform reports HasChanged
// until that is cleared.
uint64_t Transform::NextStamp()
{
    const uint64_t next = gLatestStamp.load(std::memory_order_relaxed) + 1;
    gLatestStamp.store(next, std::memory_order_relaxed);
    return next;
}

uint64_t Transform::LatestVersion()
{
    // Relaxed order gives another thread a whole number, but no promise that it sees the transform
    // writes behind that stamp.
    return gLatestStamp.load(std::memory_order_relaxed);
}

namespace
{
// Whether a transform with these flags is dirty enough already for a change of this kind: then so is its
// subtree, and its listeners heard it.
bool Covered(bool dirty, bool rotationScaleDirty, bool rotationOrScale)
{
    // A position-only dirty transform covers another move, but not a rotation: (true, false,
    // false) gives true, (true, false, true) gives false.
    return dirty && (rotationScaleDirty || !rotationOrScale);
}
} // namespace

void Transform::MarkDirty(bool rotationOrScale)
{
    // Stamped even when already dirty: the flags may have nothing to add, but Version must still
    // grow with this change.
    _stamp = NextStamp();
    if (Covered(_dirty, _rotationScaleDirty, rotationOrScale))
        return;
    // Either a clean transform turns dirty here, or a position-only one is raised to rotation and
    // scale. Listeners are told in both cases.
    _dirty = true;
    _rotationScaleDirty = _rotationScaleDirty || rotationOrScale;
    // Most transforms that move are leaves nobody listens to: the rest is out of line, so that their
    // change skips its register saves.
    if (_listeners.empty() && _children.empty())
        return;
    TellListenersAndMarkSubtree(rotationOrScale);
}

void Transform::TellListenersAndMarkSubtree(bool rotationOrScale)
{
    // Listeners hear a transform when it turns dirty; one already dirty was heard when it turned.
    for (ChangeListener* listener : _listeners)
        listener->TransformChanged(*this);
    if (_children.empty())
        return;
    // A child turns dirty as it is met, and only one with children of its own waits on the stack, so a leaf
    // costs no push. Iterative so deep hierarchies cannot overflow the stack; a covered child's subtree is
    // covered too.
    auto mark = [rotationOrScale](Transform& t)
    {
        if (Covered(t._dirty, t._rotationScaleDirty, rotationOrScale))
            return false;
        // Descendants get flags but no stamp of their own; their version picks up the ancestor's
        // stamp through the parent links.
        t._dirty = true;
        t._rotationScaleDirty = t._rotationScaleDirty || rotationOrScale;
        for (ChangeListener* listener : t._listeners)
            listener->TransformChanged(t);
        return !t._children.empty();
    };
    // Keeps its capacity between calls, so marking stops allocating once it has grown enough.
    thread_local std::vector<Transform*> stack;
    stack.clear();
    for (Transform* child : _children)
        if (mark(*child))
            stack.push_back(child);
    // For a body with children arm (holding hand) and hat, the loop above marks both but pushes
    // only arm; popping arm marks hand, and the stack is empty.
    while (!stack.empty())
    {
        Transform* t = stack.back();
        stack.pop_back();
        for (Transform* child : t->_children)
            if (mark(*child))
                stack.push_back(child);
    }
}

void Transform::Rebuild() const
{
    // Recurses up to the nearest clean ancestor and cleans on the way back. The parent's matrix,
    // rotation and version are read as plain fields below and would be stale without this.
    if (_parent != nullptr)
        _parent->UpdateCache();
    if (_rotationScaleDirty)
    {
        const Matrix4x4 local = TRS(_localPosition, _localRotation, _localScale);
        if (_parent != nullptr)
        {
            _localToWorld = _parent->_localToWorld * local;
            // Combined from quaternions rather than taken out of the matrix, so scale does not
            // distort it. Normalizing stops rounding errors from building up along a deep chain.
            _worldRotation = NormalizeQuaternion(_parent->_worldRotation * _localRotation);
        }
        else
        {
            _localToWorld = local;
            _worldRotation = _localRotation;
        }
        // Dropped only in this branch, because moving a transform leaves its lossy scale as it
        // was.
        _lossyScaleValid = false;
    }
    else if (_parent != nullptr)
    {
        // Only positions moved: the translation column of parent * TRS, term by term as the full product
        // forms it, so the result is the one a full rebuild gives.
        const Matrix4x4& parent = _parent->_localToWorld;
        // Under an unrotated parent at x = 10 with scale 2, a local x of 1 gives 2 * 1 + 10 = 12.
        _localToWorld[3] = parent[0] * _localPosition.x + parent[1] * _localPosition.y + parent[2] * _localPosition.z +
                           parent[3] * 1.0f;
    }
    else
        _localToWorld[3] = Vector4(_localPosition, 1.0f);
    // The parent is clean by now, so its version stands for its whole chain: own stamp 5 under a
    // parent at version 9 gives 9.
    _version = _parent != nullptr ? std::max(_stamp, _parent->_version) : _stamp;
    _worldToLocalValid = false;
    _dirty = false;
    _rotationScaleDirty = false;
}

// Gives the version a rebuild would store, but writes nothing, so asking for it leaves the
// transform dirty. Own stamp 7, a dirty parent stamped 4 and a clean grandparent at version 9 give
// 9.
uint64_t Transform::VersionFromChain() const
{
    // A clean transform's version already covers everything above it.
    uint64_t version = _stamp;
    for (const Transform* t = _parent; t != nullptr; t = t->_parent)
    {
        if (!t->_dirty)
            return std::max(version, t->_version);
        version = std::max(version, t->_stamp);
    }
    return version;
}

Matrix4x4 Transform::WorldToLocalMatrix() const
{
    UpdateCache();
    if (!_worldToLocalValid)
    {
        // Inverted only when someone asks; cleaning the transform after any change drops the
        // result.
        _worldToLocal = InverseMatrix(_localToWorld);
        _worldToLocalValid = true;
    }
    return _worldToLocal;
}

void Transform::SetPosition(const Vector3& position)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // The parent's inverse undoes its position, rotation and scale: x = 12 under an unrotated
    // parent at 10 with scale 2 is stored as (12 - 10) / 2 = 1.
    if (_parent != nullptr)
        _localPosition = _parent->InverseTransformPoint(position);
    else
        _localPosition = position;
    MarkDirty(false);
}

void Transform::SetRotation(const Quaternion& rotation)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Solves parent * local = rotation for local. The inverse must stand on the left, since
    // quaternion products depend on order.
    if (_parent != nullptr)
        _localRotation = NormalizeQuaternion(Inverse(_parent->GetRotation()) * rotation);
    else
        _localRotation = NormalizeQuaternion(rotation);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Marks twice: on a clean transform, listeners hear the move and then the rotation, which a
    // position-only mark does not cover.
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::GetPositionAndRotation(Vector3& position, Quaternion& rotation) const
{
    position = GetPosition();
    rotation = GetRotation();
}

void Transform::SetLocalPosition(const Vector3& position)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _localPosition = position;
    MarkDirty(false);
}

void Transform::SetLocalRotation(const Quaternion& rotation)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Normalized on entry, so that repeated Rotate calls cannot let the length drift.
    _localRotation = NormalizeQuaternion(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _localScale = scale;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    _localPosition = position;
    _localRotation = NormalizeQuaternion(rotation);
    // A single mark covers both values, so each listener entry is called at most once.
    MarkDirty();
}

Vector3 Transform::LossyScaleFromChain() const
{
    // Multiplied from this transform up, as it always was, so cached values match uncached ones.
    Vector3 scale = _localScale;
    // A product per axis that ignores rotation: x scale 2 under a parent of 3 gives 6.
    // GetLossyScale must call UpdateCache first, because marking leaves _lossyScaleValid alone and
    // only Rebuild clears it.
    for (const Transform* p = _parent; p != nullptr; p = p->_parent)
        scale *= p->_localScale;
    _lossyScale = scale;
    _lossyScaleValid = true;
    return scale;
}

Vector3 Transform::TransformPoint(const Vector3& point) const
{
    return MultiplyPoint(LocalToWorldMatrix(), point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const
{
    return MultiplyPoint(WorldToLocalMatrix(), point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const
{
    return GetRotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const
{
    return Inverse(GetRotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const
{
    return MultiplyVector(LocalToWorldMatrix(), vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const
{
    return MultiplyVector(WorldToLocalMatrix(), vector);
}

void Transform::Translate(const Vector3& translation, Space relativeTo)
{
    // Self turns the translation by this rotation but does not scale it, so a step of length 1 is
    // 1 unit in the world.
    SetPosition(GetPosition() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo)
{
    Quaternion delta = Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * delta);
    else
        SetRotation(delta * GetRotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees)
{
    Quaternion delta = AngleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same amount. Around the
    // origin, 180 degrees about Y takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + delta * (GetPosition() - point));
    SetRotation(delta * GetRotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp)
{
    Vector3 direction = worldPosition - GetPosition();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation stays.
    if (SqrMagnitude(direction) < 1e-12f)
        return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (parent == _parent)
        return;
    // A parent from inside the subtree would close a loop, and the walks up the _parent links
    // would not end.
    if (parent != nullptr && (&parent->GetScene() != &GetScene() || parent->IsChildOf(*this)))
    {
        Log::Error("[Transform] Cannot parent '{}' under '{}'", GetGameObject().GetName(),
                   parent->GetGameObject().GetName());
        return;
    }
    // Read before relinking, since these getters follow _parent and would otherwise mix old local
    // values with the new chain.
    bool wasActive = GetGameObject().ActiveInHierarchy();
    Vector3 worldPosition = GetPosition();
    Quaternion worldRotation = GetRotation();
    Vector3 worldScale = GetLossyScale();

    Scene& scene = GetScene();
    if (_parent != nullptr)
        std::erase(_parent->_children, this);
    else
        scene.RemoveRoot(GetGameObject());
    // A child joins at the end of its new parent's list, whatever its sibling index was before.
    _parent = parent;
    if (_parent != nullptr)
        _parent->_children.push_back(this);
    else
        scene.AddRoot(GetGameObject());

    if (worldPositionStays)
    {
        if (_parent != nullptr)
        {
            _localPosition = _parent->InverseTransformPoint(worldPosition);
            _localRotation = NormalizeQuaternion(Inverse(_parent->GetRotation()) * worldRotation);
            Vector3 parentScale = _parent->GetLossyScale();
            // Divides per axis: world scale 6 under a parent scale of 3 becomes 2. A zero parent
            // axis gives 0 instead of a division by zero.
            _localScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                                  parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                                  parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
        }
        else
        {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    // Needed even when the local values were kept: the cached matrix and version belong to the old
    // chain.
    MarkDirty();

    GetGameObject().RefreshActiveInHierarchy();
    // Told last, and only if the state flipped, so behaviours see the final links and local
    // values.
    if (GetGameObject().ActiveInHierarchy() != wasActive)
        GetWorld().Behaviours().OnActiveInHierarchyChanged(GetGameObject());
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->_parent != nullptr)
        t = t->_parent;
    return *t;
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= ChildCount())
    {
        Log::Error("[Transform] Child index {} out of range on '{}'", index, GetGameObject().GetName());
        return nullptr;
    }
    return _children[index];
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty())
    {
        // Takes one name per pass: "arm/hand" finds arm, then hand among its children. The first
        // match in sibling order is followed without backtracking, so a second arm is not
        // searched.
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->GetGameObject().GetName() == name)
            {
                next = child;
                break;
            }
        if (next == nullptr)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and gives null, while "arm/" gives arm.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const
{
    const std::vector<Transform*>* siblings = _parent != nullptr ? &_parent->_children : nullptr;
    if (siblings == nullptr)
        return GetScene().RootIndexOf(GetGameObject());
    auto it = std::find(siblings->begin(), siblings->end(), this);
    return static_cast<int>(it - siblings->begin());
}

void Transform::SetSiblingIndex(int index)
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    if (_parent == nullptr)
    {
        GetScene().SetRootIndex(GetGameObject(), index);
        return;
    }
    auto& siblings = _parent->_children;
    // Removed first, so the index counts places among the other siblings: moving the first of
    // three to 1 puts it in the middle, and anything above 2 is clamped to the end. The pose does
    // not depend on order, so nothing is marked dirty.
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    SetSiblingIndex(_parent != nullptr ? _parent->ChildCount() : 1 << 30);
}

bool Transform::IsChildOf(const Transform& parent) const
{
    // Starts at the transform itself, which therefore counts as its own child; SetParent relies on
    // this to refuse itself as parent.
    for (const Transform* t = this; t != nullptr; t = t->_parent)
        if (t == &parent)
            return true;
    return false;
}

void Transform::DetachChildren()
{
    BIRDTOWN_ASSERT_MAIN_THREAD();
    // Walks a copy, because each SetParent call erases the child from _children.
    std::vector<Transform*> children = _children;
    for (Transform* child : children)
        child->SetParent(nullptr, true);
}

void Transform::Serialize(Archive& archive)
{
    archive.Field("position", _localPosition);
    archive.Field("rotation", _localRotation);
    archive.Field("scale", _localScale);
    // Reading fills the fields without the setters, so their normalizing and marking are done
    // here.
    if (archive.IsReading())
    {
        _localRotation = NormalizeQuaternion(_localRotation);
        MarkDirty();
    }
}

} // namespace Engine
