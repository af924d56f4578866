#pragma once
// Position, rotation and scale of a game object, relative to its parent, and the hierarchy.
// World values are derived from the parent chain and cached until something above changes.
// Every game object has exactly one Transform, created with it. Main thread only; jobs read
// copies (see TransformAccessArray).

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

    Vector3 GetPosition() const;
    void SetPosition(const Vector3& position);
    Quaternion GetRotation() const;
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
    Vector3 GetLossyScale() const;

    // Degrees in [0, 360), applied Z, then X, then Y.
    Vector3 GetEulerAngles() const { return EulerAngles(GetRotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    Vector3 GetLocalEulerAngles() const { return EulerAngles(_localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

    Vector3 Forward() const { return GetRotation() * Vectors::Forward; }
    Vector3 Up() const { return GetRotation() * Vectors::Up; }
    Vector3 Right() const { return GetRotation() * Vectors::Right; }
    void SetForward(const Vector3& forward) { SetRotation(LookRotation(forward, Vectors::Up)); }

    const Matrix4x4& LocalToWorldMatrix() const;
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

    // Increments whenever this transform's world pose may have changed.
    uint64_t Version() const { return _version; }
    // Set on every change; gameplay code clears it when it has looked.
    bool HasChanged() const { return _hasChanged; }
    void ClearHasChanged() { _hasChanged = false; }

    // Hears of every change to a transform's world pose as it happens (its own moves and its
    // parents'), for systems that keep world poses of their own, such as the physics world. A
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
    void AddChangeListener(ChangeListener& listener);
    void RemoveChangeListener(ChangeListener& listener);

    void Serialize(Archive& archive) override;

private:
    friend class BehaviourRunner;
    void MarkDirty();
    void UpdateCache() const;

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    mutable Matrix4x4 _localToWorld{1.0f};
    mutable Quaternion _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool _dirty = true;
    uint64_t _version = 0;
    bool _hasChanged = true;
    std::vector<ChangeListener*> _listeners;
};

} // namespace Engine
