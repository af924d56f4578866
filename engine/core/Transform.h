#pragma once
// Position, rotation and scale of a game object, relative to its parent, and the hierarchy.
// World values (matrix, rotation, lossy scale, inverse matrix) are derived from the parent chain on first
// read and cached until this transform or one above it changes. Every game object has exactly one
// Transform, created with it. Main thread only; jobs read copies (see TransformAccessArray).

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

#include <vector>

namespace Engine
{

enum class Space
{
    World,
    Self,
};

class Transform final : public Component
{
public:
    static constexpr bool UniqueComponent = true;

    ~Transform() override;

    // The world getters are inline: on a clean transform they are a flag test and a copy.
    // A root's world position is its local one (the matrix's translation column is built from it as it
    // stands), so reading it writes nothing, and a moved root stays dirty: its next move finds it so and
    // stops early. Only a root someone listens to is cleaned here, as Rebuild would, so that its next move
    // is heard.
    Vector3 GetPosition() const
    {
        if (_parent == nullptr)
        {
            if (_dirty && _listened)
            {
                if (_rotationScaleDirty)
                    Rebuild();
                else
                    CleanRootTranslation();
            }
            return _localPosition;
        }
        return Vector3(LocalToWorldMatrix()[3]);
    }
    void SetPosition(const Vector3& position);
    // Starts bringing in what GetPosition reads of a root and what SetPosition writes, for a caller about
    // to read many transforms in turn.
    void PrefetchPosition() const
    {
        __builtin_prefetch(&_localPosition);
        __builtin_prefetch(&_stamp);
    }
    Quaternion GetRotation() const
    {
        UpdateCache();
        return _worldRotation;
    }
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    void GetPositionAndRotation(Vector3& position, Quaternion& rotation) const;

    const Vector3& GetLocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& GetLocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& GetLocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // World scale as far as it can be expressed without shear.
    Vector3 GetLossyScale() const
    {
        UpdateCache();
        return _lossyScaleValid ? _lossyScale : LossyScaleFromChain();
    }

    // Degrees in [0, 360), applied Z, then X, then Y.
    Vector3 GetEulerAngles() const { return EulerAngles(GetRotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    Vector3 GetLocalEulerAngles() const { return EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

    Vector3 Forward() const { return GetRotation() * Vectors::Forward; }
    Vector3 Up() const { return GetRotation() * Vectors::Up; }
    Vector3 Right() const { return GetRotation() * Vectors::Right; }
    void SetForward(const Vector3& forward) { SetRotation(LookRotation(forward, Vectors::Up)); }

    const Matrix4x4& LocalToWorldMatrix() const
    {
        UpdateCache();
        return _localToWorld;
    }
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Rotation only.
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    // Rotation and scale.
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vectors::Up);

    Transform* GetParent() const { return _parent; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    // Refuses (with a log line) a parent from another scene or inside its own subtree.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    // Direct child by name, or a "a/b/c" path of names.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& parent) const;
    void DetachChildren();

    // Grows whenever this transform's world pose may have changed: on every change of the transform or of
    // one above it, and when it is reparented. Values come from one counter shared by all transforms, so a
    // transform changed after LatestVersion() returned v has a Version() above v.
    uint64_t Version() const { return _dirty ? VersionFromChain() : _version; }
    static uint64_t LatestVersion();
    // Set on every change; gameplay code clears it when it has looked.
    bool HasChanged() const { return Version() != _versionSeen; }
    void ClearHasChanged() { _versionSeen = Version(); }

    // Hears of a change to a transform's world pose (its own moves and its parents') when the
    // transform turns from clean to dirty, for systems that keep world poses of their own, such as
    // the physics world. Reading the pose makes it clean again, so a listener that reads the pose
    // of what it heard about, and once after it starts listening, hears the next change too. A
    // listener removes itself before it goes; a transform that goes first tells it through
    // TransformDestroyed. Main thread; the calls must not add or remove listeners.
    class ChangeListener
    {
    public:
        virtual void TransformChanged(Transform& transform) = 0;
        virtual void TransformDestroyed(Transform& transform) = 0;

    protected:
        ~ChangeListener() = default;
    };
    // Brings the pose up to date, so that the listener hears the next change.
    void AddChangeListener(ChangeListener& listener);
    void RemoveChangeListener(ChangeListener& listener);

    void Serialize(Archive& archive) override;

private:
    friend class BehaviourRunner;
    friend class GameObject;
    // A local value or the parent changed: stamps this transform and marks its subtree dirty. Only the
    // positions on the chain moved when rotationOrScale is false.
    void MarkDirty(bool rotationOrScale = true);
    // The part of MarkDirty a transform with listeners or children pays, kept out of line.
    [[gnu::noinline]] void TellListenersAndMarkSubtree(bool rotationOrScale);
    void UpdateCache() const
    {
        if (_dirty)
            Rebuild();
    }
    void Rebuild() const;
    // Rebuild's work for a dirty root with only its position moved.
    void CleanRootTranslation() const
    {
        _localToWorld[3] = Vector4(_localPosition, 1.0f);
        _version = _stamp;
        _worldToLocalValid = false;
        _dirty = false;
    }
    Vector3 LossyScaleFromChain() const;
    uint64_t VersionFromChain() const;
    static uint64_t NextStamp();

    // Laid out for the common move: setting and reading a root's position touches its local position and
    // the fields after it up to the stamp, 32 bytes; cleaning it writes the world matrix's translation
    // column before them and the version after. A frame that moves many transforms then finds them in cache.
    //
    // The cache. A dirty transform's descendants are all dirty too (and dirty in rotation or scale when
    // it is), so marking stops at a child already dirty that way, and a rebuild cleans the parent chain
    // first. When only positions moved, a rebuild redoes the matrix's translation column alone.
    mutable Matrix4x4 _localToWorld{1.0f};
    Vector3 _localPosition{0.0f};
    mutable bool _dirty = true;
    mutable bool _rotationScaleDirty = true; // the rest of the matrix and the world rotation need it too
    mutable bool _worldToLocalValid = false;
    bool _listened = false; // some ChangeListener hears this transform
    Transform* _parent = nullptr;
    uint64_t _stamp = NextStamp(); // when this transform's own local values or parent last changed
    mutable uint64_t _version = 0; // the largest stamp on the chain up to the root, while not dirty
    std::vector<Transform*> _children;
    std::vector<ChangeListener*> _listeners;
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    mutable Matrix4x4 _worldToLocal{1.0f}; // valid while _worldToLocalValid
    mutable Quaternion _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vector3 _lossyScale{1.0f}; // valid while _lossyScaleValid
    mutable bool _lossyScaleValid = false;
    uint64_t _versionSeen = 0; // Version() at the last ClearHasChanged
};

} // namespace Engine
