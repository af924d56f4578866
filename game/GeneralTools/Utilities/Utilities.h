#pragma once
// The studio's toolbox of stateless helpers that features all over the game call: vector, line and box
// math, direction and rotation limits, transform alignment, camera visibility tests, ready-made tweens,
// scene hierarchy and layer helpers, random picks and collection reshaping, numbers, text and checksums.
// Everything is static. The math is safe from any thread; members that take transforms, scene objects or
// tweens are main-thread only; members that draw random numbers use the engine's shared generator (locked),
// except the shuffles, whose own generator is main-thread only.

#include "GeneralTools/Utilities/Array2D.h"
#include "GeneralTools/Utilities/CameraView.h"
#include "GeneralTools/Utilities/EnumValues.h"
#include "GeneralTools/Utilities/LazySequence.h"
#include "GeneralTools/Utilities/TypeReference.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/JointTypes.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine
{
class Camera;
class Canvas;
class Collider;
} // namespace Engine

namespace VLM
{

// What the UI tween helpers need of their targets, so that any label, graphic, group or rectangle
// component offering these members can be animated.
template <typename T>
concept TypewriterLabel = std::derived_from<T, Engine::Component> && requires(T& label, const T& constLabel, int n)
{
    label.SetText(std::string());
    {
        constLabel.GetMaxVisibleCharacters()
        } -> std::convertible_to<int>;
    label.SetMaxVisibleCharacters(n);
    label.ForceMeshUpdate();
    // After a layout: how many characters were laid out, and which one is at each position.
    {
        constLabel.GetCharacterCount()
        } -> std::convertible_to<int>;
    {
        constLabel.GetCharacter(n)
        } -> std::convertible_to<char32_t>;
};
template <typename T>
concept AnchoredRect = std::derived_from<T, Engine::Component> && requires(T& rect, const T& constRect)
{
    {
        constRect.GetAnchoredPosition()
        } -> std::convertible_to<Engine::Vector2>;
    rect.SetAnchoredPosition(Engine::Vector2());
};
template <typename T>
concept ColoredGraphic = std::derived_from<T, Engine::Component> && requires(T& graphic, const T& constGraphic)
{
    {
        constGraphic.GetColor()
        } -> std::convertible_to<Engine::Color>;
    graphic.SetColor(Engine::Color());
};
template <typename T>
concept AlphaGroup = std::derived_from<T, Engine::Component> && requires(T& group, const T& constGroup)
{
    {
        constGroup.GetAlpha()
        } -> std::convertible_to<float>;
    group.SetAlpha(0.0f);
};

class Utilities
{
    template <typename T> struct FirstTemplateArgument;
    template <template <typename...> class C, typename First, typename... Rest>
    struct FirstTemplateArgument<C<First, Rest...>>
    {
        using Type = First;
    };
    template <typename T, typename G> struct HasTemplateArgument
    {
        static constexpr bool Value = false;
    };
    template <template <typename...> class C, typename... Args, typename G> struct HasTemplateArgument<C<Args...>, G>
    {
        static constexpr bool Value = (std::is_same_v<Args, G> || ...);
    };

public:
    Utilities() = delete;

    using Vector2 = Engine::Vector2;
    using Vector3 = Engine::Vector3;
    using Vector2Int = Engine::Vector2Int;
    using Quaternion = Engine::Quaternion;
    using Bounds = Engine::Bounds;

    enum class QuaternionAxis
    {
        x = 0,
        y = 1,
        z = 2,
    };

    // Plane and space conversions (component copies)

    static Vector3 ToXYPlane(const Vector3& vec) { return {vec.x, vec.y, 0.0f}; }
    static Vector3 ToXZPlane(const Vector3& vec) { return {vec.x, 0.0f, vec.z}; }
    static Vector3 ToYZPlane(const Vector3& vec) { return {0.0f, vec.y, vec.z}; }
    // (x, y) -> (x, 0, y).
    static Vector3 ToXZSpace(const Vector2& vector2) { return {vector2.x, 0.0f, vector2.y}; }
    static Vector3 ToXYSpace(const Vector2& vector2) { return {vector2.x, vector2.y, 0.0f}; }
    // (x, y, z) -> (x, z).
    static Vector2 FromXZSpace(const Vector3& vector3) { return {vector3.x, vector3.z}; }

    // Tests and maps

    static Vector3 GetMiddleVector(const Vector3& a, const Vector3& b) { return a + (b - a) * 0.5f; }
    // Strict: a difference equal to the tolerance is not approximately equal.
    static bool Approximately(float a, float b, float tolerance);
    static bool Approximately(const Vector3& a, const Vector3& b, float tolerance);
    static bool Approximately(const Vector2& a, const Vector2& b, float tolerance);
    // range.x <= value <= range.y, both ends inclusive; an inverted range holds nothing.
    static bool IsValueInRange(const Vector2& range, float value);
    // Linear map of [min1, max1] onto [min2, max2]; not clamped, and equal old bounds divide by zero.
    static float Remap(float value, float min1, float max1, float min2, float max2);
    static float RemapTo01(float value, float minOld, float maxOld);
    // `angle` in radians.
    static Vector2 FindPointOnCircle(float radius, float angle);
    // Cubic Bezier point; t is clamped to [0, 1].
    static Vector3 CalculateBezier(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);

    // Lines (start and direction, which need not be unit) and segments (two ends)

    static Vector3 GetClosestPointOnInfiniteLine(const Vector3& point, const Vector3& lineStart,
                                                 const Vector3& lineDir);
    static Vector3 GetClosestPointOnFiniteLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineEnd);
    static float GetClosestDistanceToInfiniteLine(const Vector3& point, const Vector3& lineStart,
                                                  const Vector3& lineDir);
    static float GetClosestSqrDistanceToInfiniteLine(const Vector3& point, const Vector3& lineStart,
                                                     const Vector3& lineDir);
    static float GetClosestDistanceToFiniteLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineEnd);
    static float GetClosestSqrDistanceToFiniteLine(const Vector3& point, const Vector3& lineStart,
                                                   const Vector3& lineEnd);
    // Closest point of the segment to `pnt`; `distance` = how far along the segment from `start` it lies.
    static Vector3 NearestPointOnFiniteLine(const Vector3& start, const Vector3& end, const Vector3& pnt,
                                            float& distance);

    // Boxes

    // True when `bounds` holds both corners of `target` (faces count as inside).
    static bool Contains(const Bounds& bounds, const Bounds& target);
    // Overlap in the XZ plane, with y centre and y extent 0; disjoint boxes give a negative extent.
    static Bounds IntersectXZ(const Bounds& a, const Bounds& b);
    // `child` shifted in XZ to lie inside `parent`; a child wider than the parent aligns to its min side.
    static Bounds FitBoundsInsideXZ(const Bounds& parent, const Bounds& child);

    // Directions and rotations (degrees)

    // Keeps `dir` within [minMaxAngles.x, minMaxAngles.y] degrees of `referenceVector`. A clamped result has
    // the reference's length; an unclamped one is `dir` itself.
    static Vector3 ClampDirection(const Vector3& dir, const Vector3& referenceVector, const Vector2& minMaxAngles);
    // Limits the horizontal and vertical angle of `dir` in the reference's own frame; unit result.
    static Vector3 ClampDirection(const Vector3& dir, const Vector3& referenceVector, const Vector2& xAxisLimits,
                                  const Vector2& yAxisLimits);
    // Rotation of the Euler angles of `quaternion` (each in [0, 360)) scaled per axis by `zeroedAxis`.
    static Quaternion WithZeroAxis(const Quaternion& quaternion, const Vector3& zeroedAxis);
    // Clamps one imaginary component between those of Euler(min, min, min) and Euler(max, max, max),
    // then renormalises so the result is still a rotation.
    static Quaternion ClampRotation(const Quaternion& rotation, float min, float max, QuaternionAxis axis);
    // Spring and damper interpolated (t clamped to [0, 1]); the result has no force cap and works in forces,
    // whatever `a` and `b` say.
    static Engine::JointDrive LerpJointDrives(const Engine::JointDrive& a, const Engine::JointDrive& b, float t);

    // Transforms

    // Scales `target` to `newScale` as if about the pivot's local position (its own when `pivot` is null);
    // the pivot must share the target's parent. Only the x scales set the ratio. A target of x scale 0 has
    // no ratio: it only takes the new scale (logged).
    static void ScaleAround(Engine::Transform& target, const Engine::Transform* pivot, const Vector3& newScale);
    // The world pose `transform` must take for `anchor` (which moves with it, usually a child) to land on the
    // target pose. Nothing moves.
    static void AlignTransformByAnchor(const Engine::Transform& transform, const Engine::Transform& anchor,
                                       const Engine::Transform& target, Vector3& position, Quaternion& rotation);
    static void AlignTransformByAnchor(const Engine::Transform& transform, const Engine::Transform& anchor,
                                       const Vector3& targetPos, const Quaternion& targetRot, Vector3& position,
                                       Quaternion& rotation);
    // The same, then sets the world pose of `transform` in one call.
    static void AlignTransformByAnchorSet(Engine::Transform& transform, const Engine::Transform& anchor,
                                          const Engine::Transform& target);
    static void AlignTransformByAnchorSet(Engine::Transform& transform, const Engine::Transform& anchor,
                                          const Vector3& targetPos, const Quaternion& targetRot);

    // Visibility and camera space. A point is in the viewport when its viewport x and y lie strictly
    // between the bounds; only the camera overload without offset also asks for a depth >= 0. Each test takes
    // an engine Camera or a CameraView (a value copy, for jobs); the overloads taking the runtime use its
    // main camera (the enabled one tagged "MainCamera"), and without one they log and answer false.

    static bool IsVisibleInCamera(const Vector3& point, const CameraView& camera);
    static bool IsVisibleInCamera(const Vector3& point, const Engine::Camera& camera);
    // Accepts -offset < x, y < 1 + offset (a positive offset widens the rectangle); no depth test.
    static bool IsVisibleInCamera(const Vector3& point, float offset, const CameraView& mainCamera);
    static bool IsVisibleInCamera(const Vector3& point, float offset, const Engine::Camera& mainCamera);
    static bool IsVisibleInCamera(Engine::Runtime& runtime, const Vector3& point, float offset = 0.0f);
    // Accepts offset < x, y < 1 - offset per axis (a positive offset narrows it); no depth test.
    static bool IsVisibleInCamera(const Vector3& point, const Vector2& offset, const CameraView& mainCamera);
    static bool IsVisibleInCamera(const Vector3& point, const Vector2& offset, const Engine::Camera& mainCamera);
    static bool IsVisibleInCamera(Engine::Runtime& runtime, const Vector3& point, const Vector2& offset);
    // The same widening test as the float overload from a bare camera pose and projection.
    static bool IsVisibleInCameraNative(const Vector3& point, float offset, const Vector3& cameraPosition,
                                        const Quaternion& cameraRotation, const Engine::Matrix4x4& projectionMatrix);
    // Widens per axis: -offset.x < x < 1 + offset.x, likewise y.
    static bool IsVisibleInCameraNative(const Vector3& point, const Vector2& offset, const Vector3& cameraPosition,
                                        const Quaternion& cameraRotation, const Engine::Matrix4x4& projectionMatrix);
    // Cheap view test of an oriented box: its centre, then centre + rot * size / 2, then centre - that corner.
    // The other six corners are not looked at.
    static bool IsBoxVisible(const Vector3& center, const Vector3& size, const Quaternion& rot,
                             const CameraView& camera);
    static bool IsBoxVisible(const Vector3& center, const Vector3& size, const Quaternion& rot,
                             const Engine::Camera& camera);
    // The same three points, each counting only when a line cast from the camera's position to it hits no
    // collider of `layerMask` (triggers as the physics settings say). Needs the physics system.
    static bool IsBoxVisible(const Vector3& center, const Vector3& size, const Quaternion& rot,
                             const CameraView& camera, int layerMask);
    static bool IsBoxVisible(const Vector3& center, const Vector3& size, const Quaternion& rot,
                             const Engine::Camera& camera, int layerMask);
    // False only when the box lies wholly outside one of the camera's six frustum planes.
    static bool IsVisible(const Vector3& pos, const Vector3& boundsSize, const CameraView& camera);
    static bool IsVisible(const Vector3& pos, const Vector3& boundsSize, const Engine::Camera& camera);
    static bool IsVisible(const Bounds& bounds, const CameraView& camera);
    static bool IsVisible(const Bounds& bounds, const Engine::Camera& camera);
    // A box around `position` from the main camera's screen corners at depths 0 and the screen height (the
    // CameraView's pixel size, or the camera's target size: the screen unless it renders into a texture).
    static Bounds CalculateCameraFrustrumXZBounds(const Vector3& position, const CameraView& mainCamera);
    static Bounds CalculateCameraFrustrumXZBounds(const Vector3& position, const Engine::Camera& mainCamera);
    // An empty box at `position` (logged) without a main camera.
    static Bounds CalculateCameraFrustrumXZBounds(Engine::Runtime& runtime, const Vector3& position);
    // Places a world object on the plane of a canvas seen through a camera: the point planeDistance metres
    // along the canvas camera's ray (which starts on its near plane) through the object's screen position.
    // A point behind a perspective camera comes out mirrored through the view centre, in front of it. Uses
    // the canvas's own world camera whatever its render mode; without one it logs and returns zero.
    static Vector3 TransformToCanvasSpace(const Engine::Transform& transform, const Engine::Canvas& targetCanvas);

    // Ready-made tweens. Each is made on the tween manager of the target's runtime, linked to the target (killed
    // with it), and returned for the caller to chain, kill or await; none keeps state of its own.

    // Reveals `text` letter by letter over `duration`; `onLetter(character, index)` hears each revealed
    // letter once per forward run (white space skipped but counted when `ignoreWhitespace`). A null
    // `target` logs and gives an empty tween.
    template <TypewriterLabel Label>
    static Engine::Tween DOTypewriter(Label* target, const std::string& text, float duration,
                                      bool ignoreWhitespace = true,
                                      std::function<void(char32_t, int)> onLetter = nullptr,
                                      bool updateWhilePaused = false, Engine::Ease ease = Engine::Ease::Linear);
    // Moves the rectangle's anchored position to `target`; an overshooting ease stops at the end points.
    template <AnchoredRect Rect> static Engine::Tween DOMoveUI(Rect& transform, const Vector2& target, float duration);
    // Endless pulse of the local scale: down to 0.925 and back with an elastic settle, then a rest of
    // 0.165 * duration seconds that ignores the time scale. The sequence is one pulse, kept and restarted after
    // each rest (complete while resting); killing it, or destroying the object, stops both.
    static Engine::Sequence DOLoopedPulse(Engine::Transform& target, float duration = 1.95f);
    // Rocks the local z rotation by +-`angle` degrees `rotateCount` times and settles back; lasts
    // durationForOneDirection / rotateCount * (1.3 + rotateCount) seconds. rotateCount below 1 logs and gives
    // an empty sequence.
    static Engine::Sequence DOZTrembleRotate(Engine::Transform& target, float durationForOneDirection = 1.5f,
                                             float angle = 25.0f, int rotateCount = 5);
    // Hops `numJumps` arcs (at least 1) of `jumpPower` metres to `endValue` over `duration`, facing away from
    // the end point on the way, ending at its height. SetRelative on the returned sequence makes `endValue` an
    // offset from where the hops start.
    static Engine::Sequence DOJumpLookAt(Engine::Transform& target, const Vector3& endValue, float jumpPower,
                                         int numJumps, float duration, bool snapping = false);
    template <ColoredGraphic Graphic>
    static Engine::Tween DOColorLerpUI(Graphic& target, const Engine::Color& endValue, float duration);
    // Alpha only; red, green and blue stay as the graphic has them.
    template <ColoredGraphic Graphic>
    static Engine::Tween DOFadeAlphaUI(Graphic& target, float endValue, float duration);
    template <AlphaGroup Group> static Engine::Tween DOGroupFade(Group& group, float a, float duration);

    // Scene hierarchy

    // The scene object of the first component of the referenced class in the loaded scenes (inactive
    // objects too when asked), or null when there is none.
    static Engine::GameObject* FindObjectByTag(Engine::SceneManager& scenes, const TypeReference& type,
                                               bool includeInactive = false);
    // The distinct scene objects of the components of each referenced class, in order of first discovery.
    static std::vector<Engine::GameObject*>
    FindObjectsByTag(Engine::SceneManager& scenes, std::span<const TypeReference> types, bool includeInactive = false);
    // Depth-first below `trm` (not `trm` itself): each child is compared before its own children are searched.
    static Engine::Transform* FindRecursive(const Engine::Transform& trm, std::string_view name);
    // The T highest up the hierarchy of `child`, else `child`'s own, else null.
    template <typename T> static T* FindRootParent(const Engine::Transform& child);
    // "/Root/Mid/Leaf".
    static std::string GetGameObjectPath(const Engine::GameObject& gameObject);
    // The object a GetGameObjectPath path names (its first name found among the active objects of the
    // loaded scenes, then child by child); null (logged) when a name is not found.
    static Engine::GameObject* GetGameObjectFromScenePath(Engine::SceneManager& scenes, std::string_view path);
    // Re-parents `transform` under the first root object of the active scene, keeping its world pose.
    static void ParentToCurrentScene(Engine::Transform& transform);

    // Layers (0..31) and layer masks (bit i = layer i)

    // The index of the highest set bit, so a one-bit mask gives its layer. An empty mask has no layer: it
    // gives 0 (logged).
    static int ToSingleLayer(int mask);
    static int LayerMaskToSingleLayer(int mask) { return ToSingleLayer(mask); }
    // Whether the bit of `layer` (taken modulo 32) is set.
    static bool Contains(int mask, int layer);
    // Writes the value of `layerMask` as the layer of every descendant of `gameObject`, not of itself.
    static void SetAbsoluteLayer(Engine::GameObject& gameObject, int layerMask);
    // `obj` and its whole subtree, pre-order.
    static void SetGameLayerRecursive(Engine::GameObject& obj, int layer);
    // Bit i set when the physics layer matrix lets `currentLayer` collide with layer i. 0 (logged) for a
    // layer outside 0..31 or without a physics system.
    static int GetPhysicsLayerMask(int currentLayer);
    // Ignores (or stops ignoring) collisions between every collider of `colliders0` and every one of
    // `colliders1`; pairs within one list are left alone, null entries skipped.
    static void IgnoreCollision(std::span<Engine::Collider* const> colliders0,
                                std::span<Engine::Collider* const> colliders1, bool ignore);

    // Debug drawing

    // A line from `position` to `position` + `direction` * `lenght` in `color`, drawn this frame only: a line
    // renderer in the active scene (the persistent one before any loads) that is destroyed at the frame's end.
    static void DrawDirectedLine(Engine::Runtime& runtime, const Vector3& position, const Vector3& direction,
                                 const Engine::Color& color, float lenght = 5.0f);

    // Asset paths. Only for paths the game itself chose: the join refuses absolute paths and "..".

    // `dataPath` without its folders named Assets (either separator), followed by `localAssetPath`; nullopt
    // (logged) for an absolute local path or one with a ".." part.
    static std::optional<std::string> GetGlobalAssetPath(std::string_view dataPath, std::string_view localAssetPath);
    // The part of `path` from its last "/Assets/" on, without the leading slash ("Assets/..."); the whole
    // path (logged) when it has none.
    static std::string GetAssetLocalPath(std::string_view path);

    // Type tests (at compile time)

    // The first template argument of a class template specialisation.
    template <typename T> using GetFirstGenericType = typename FirstTemplateArgument<T>::Type;
    // Whether `GenericType` is among the template arguments of `T`.
    template <typename T, typename GenericType> static constexpr bool ContainsGenericType()
    {
        return HasTemplateArgument<T, GenericType>::Value;
    }
    // Whether a `Type` can be used as a `To`: the same type, a derived class or an implementation.
    template <typename Type, typename To> static constexpr bool ImplementsOrInherits()
    {
        return std::is_same_v<Type, To> || std::is_base_of_v<To, Type>;
    }

    // Random picks (engine generator)

    // Uniform element; the default value for an empty range.
    template <std::ranges::forward_range R> static std::ranges::range_value_t<R> Random(const R& array);
    // For arrays and spans: `index` is the drawn index, 0 for an empty range.
    template <std::ranges::forward_range R> static std::ranges::range_value_t<R> Random(const R& array, int& index);
    // For lists: `ind` is the drawn index, -1 for an empty list.
    template <typename T> static T Random(const std::vector<T>& array, int& ind);

    // Weighted pick with chances in percent, each half-open [start, start + chance) on a running sum,
    // against a uniform roll in [0, 100]. A roll that no chance covers (total below 100) picks uniformly.
    template <std::ranges::input_range R, typename ChanceProvider>
    static std::ranges::range_value_t<R> RandomByChance(const R& collection, ChanceProvider chanceProvider);
    // The index RandomByChance picks for `roll`, or -1 when no chance covers it.
    static int IndexByChance(std::span<const float> chances, float roll);

    // `count` elements at distinct positions of `source`, in random order; drawn anew for every enumeration.
    template <std::ranges::input_range R>
    static LazySequence<std::ranges::range_value_t<R>> RandomUnique(const R& source, int count);
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> RandomUniqueList(const R& source, int count);
    // Uniform pick among the values listed by EnumValues<T>; T{} when none are listed.
    template <typename T> static T GetRandomEnum();

    // Shuffles (the toolbox's own generator)

    // In-place Fisher-Yates from the back; lists of 0 or 1 elements draw nothing.
    template <typename T> static void Shuffle(std::vector<T>& list);
    // Lazy Fisher-Yates: each element once, a fresh order per enumeration, paying only for what is taken.
    template <std::ranges::input_range R> static LazySequence<std::ranges::range_value_t<R>> ShuffleIt(const R& source);
    // As ShuffleIt with the caller's generator, which must outlive every enumeration.
    template <std::ranges::input_range R, typename Generator>
    static LazySequence<std::ranges::range_value_t<R>> ShuffleIterator(const R& source, Generator& rng);
    // The generator the shuffles share; main thread only. Tests seed it.
    static std::mt19937& ShuffleGenerator();

    // Random numbers and points

    // Uniform in [vector.x, vector.y], both ends possible.
    static float RandomBetween(const Vector2& vector);
    // Uniform in [trunc(x), trunc(y)]: both truncated ends possible.
    static int RandomBetweenInt(const Vector2& vector);
    // Uniform in [vector.x, vector.y), the upper end excluded.
    static int RandomBetween(const Vector2Int& vector);
    static Vector3 RandomPoint(const Bounds& bounds);
    // Cube-sampled direction (not uniform over the sphere) times `magnitude`.
    static Vector3 RandomVector(float magnitude);
    // A unit vector that leans away from the axes toward the diagonals.
    static Vector2 RandomPointOnUnitCircle();

    // Collections

    // Lazy chunks of `size` (below 1 counts as 1); the last may be shorter. Keeps its own copy of `array`.
    template <typename T> static LazySequence<std::vector<T>> Split(std::vector<T> array, int size);
    // All elements row by row.
    template <typename T> static std::vector<T> To1DArray(const Array2D<T>& input);
    // width x height array with element (i, j) = input[i * height + j]. Empty (logged) when `input` is too short.
    template <typename T> static Array2D<T> To2DArray(const std::vector<T>& input, int width, int height);
    // Each element converted to T.
    template <typename T, std::ranges::input_range R> static std::vector<T> ToArray(const R& array);
    template <typename Set, std::ranges::input_range R> static void AddRange(Set& hashSet, const R& range);
    // Removes element `index` by shifting the rest down; an index at or past the end drops the last element.
    template <typename T> static void RemoveAt(std::vector<T>& arr, int index);
    // Lazy map of `source` through `converter`. Keeps its own copy of `source`.
    template <typename T, std::ranges::input_range R, typename Converter>
    static LazySequence<T> ConvertElements(const R& source, Converter converter);

    // Numbers

    // "1.5KB": one decimal (ties to even) in the largest fitting unit of 1024, point as decimal separator.
    static std::string BytesToString(int64_t byteCount);
    // Rounds up to the next multiple of ten; multiples of ten stay.
    static int PrettifyNumber(float number);
    // `n` split into `k` near-equal whole parts, shuffled; parts of 0 are left out. Empty (logged) for k < 1.
    static std::vector<int> SplitNumber(int n, int k);
    // True when number = start + m * period for a whole m >= 0; a period below 1 reaches start only.
    static bool IsNumberInPeriod(int start, int period, int number);
    // Maps an ever-growing level index onto `length` levels whose tail from `offset` repeats.
    static int LoopLevelIndex(int index, int length, int offset);
    // n! for n up to 12 (wraps above, as 32-bit arithmetic does); 1 for n <= 1.
    static int Fact(int n);
    // Mean, summed in double precision; 0 (logged) for no numbers.
    static float Average(std::span<const float> numbers);

    // Text, checksums, jobs

    // UTF-8 bytes of `text`, no byte-order mark.
    static std::vector<uint8_t> GetBytes(std::string_view text);
    // UTF-8 decoding of `data`; each invalid sequence becomes U+FFFD.
    static std::string GetString(std::span<const uint8_t> data);
    // MD5 of the file's content as 32 lowercase hex digits; empty (logged) when the file cannot be read.
    // Only for paths the game itself chose, never for outside input.
    static std::optional<std::string> GetMD5ChecksumFromFile(const std::string& filename);
    // Processors online (at least 1).
    static int GetThreadsCount();
    // Iterations per work item of a parallel job over `length` elements: max(64, length / workers),
    // truncating, with workers the job system's maximum worker count (0 workers: one batch).
    static int GetJobBatchSize(int length);
    static int GetJobBatchSize(int length, int maxWorkerCount);

private:
    // Unicode white space, as the typewriter skips it.
    static bool IsWhiteSpace(char32_t c);
};

// Template members

template <TypewriterLabel Label>
Engine::Tween Utilities::DOTypewriter(Label* target, const std::string& text, float duration, bool ignoreWhitespace,
                                      std::function<void(char32_t, int)> onLetter, bool updateWhilePaused,
                                      Engine::Ease ease)
{
    if (target == nullptr)
    {
        Engine::Log::Error("[Utilities] DOTypewriter needs a target label");
        return {};
    }
    target->SetText(text);
    if (target->GetMaxVisibleCharacters() != 0)
        target->SetMaxVisibleCharacters(0);
    target->ForceMeshUpdate();
    int total = target->GetCharacterCount();
    auto last = std::make_shared<int>(0);

    Engine::Tween tween = target->GetRuntime()
                              .Tweens()
                              .To([target] { return target->GetMaxVisibleCharacters(); },
                                  [target](int value)
                                  {
                                      if (target->GetMaxVisibleCharacters() != value)
                                          target->SetMaxVisibleCharacters(value);
                                  },
                                  total, duration)
                              .SetEase(ease)
                              .SetTarget(target)
                              .SetLink(target->LifeToken());
    tween.OnUpdate(
        [target, total, last, ignoreWhitespace, onLetter = std::move(onLetter)]
        {
            int current = std::clamp(target->GetMaxVisibleCharacters(), 0, total);
            for (int i = *last; i < current; ++i)
            {
                char32_t c = target->GetCharacter(i);
                bool whitespace = IsWhiteSpace(c);
                if (!(ignoreWhitespace && whitespace) && onLetter)
                    onLetter(c, i);
            }
            *last = current;
        });
    if (updateWhilePaused)
        tween.SetUpdate(true);
    return tween;
}

template <AnchoredRect Rect> Engine::Tween Utilities::DOMoveUI(Rect& transform, const Vector2& target, float duration)
{
    Vector2 start = transform.GetAnchoredPosition();
    Rect* rect = &transform;
    return transform.GetRuntime()
        .Tweens()
        .Value(0.0f, 1.0f, duration,
               [rect, start, target](float x)
               { rect->SetAnchoredPosition(start + (target - start) * Engine::Mathf::Clamp01(x)); })
        .SetTarget(rect)
        .SetLink(transform.LifeToken());
}

template <ColoredGraphic Graphic>
Engine::Tween Utilities::DOColorLerpUI(Graphic& target, const Engine::Color& endValue, float duration)
{
    Graphic* graphic = &target;
    return target.GetRuntime()
        .Tweens()
        .To([graphic] { return Engine::Color(graphic->GetColor()); },
            [graphic](Engine::Color color) { graphic->SetColor(color); }, endValue, duration)
        .SetTarget(graphic)
        .SetLink(target.LifeToken());
}

template <ColoredGraphic Graphic>
Engine::Tween Utilities::DOFadeAlphaUI(Graphic& target, float endValue, float duration)
{
    Graphic* graphic = &target;
    return target.GetRuntime()
        .Tweens()
        .ToAlpha([graphic] { return Engine::Color(graphic->GetColor()); },
                 [graphic](Engine::Color color) { graphic->SetColor(color); }, endValue, duration)
        .SetTarget(graphic)
        .SetLink(target.GetGameObject().LifeToken());
}

template <AlphaGroup Group> Engine::Tween Utilities::DOGroupFade(Group& group, float a, float duration)
{
    Group* target = &group;
    return group.GetRuntime()
        .Tweens()
        .Value(group.GetAlpha(), a, duration, [target](float alpha) { target->SetAlpha(alpha); })
        .SetLink(group.LifeToken());
}

template <typename T> T* Utilities::FindRootParent(const Engine::Transform& child)
{
    T* found = nullptr;
    for (const Engine::Transform* t = child.GetParent(); t != nullptr; t = t->GetParent())
        if (T* component = t->GetGameObject().template GetComponent<T>())
            found = component;
    return found != nullptr ? found : child.GetGameObject().template GetComponent<T>();
}

template <std::ranges::forward_range R> std::ranges::range_value_t<R> Utilities::Random(const R& array)
{
    int index = 0;
    return Random(array, index);
}

template <std::ranges::forward_range R> std::ranges::range_value_t<R> Utilities::Random(const R& array, int& index)
{
    index = 0;
    auto count = static_cast<int>(std::ranges::distance(array));
    if (count == 0)
        return {};
    index = Engine::Random::Range(0, count);
    return *std::ranges::next(std::ranges::begin(array), index);
}

template <typename T> T Utilities::Random(const std::vector<T>& array, int& ind)
{
    ind = -1;
    if (array.empty())
        return {};
    ind = Engine::Random::Range(0, static_cast<int>(array.size()));
    return array[static_cast<size_t>(ind)];
}

template <std::ranges::input_range R, typename ChanceProvider>
std::ranges::range_value_t<R> Utilities::RandomByChance(const R& collection, ChanceProvider chanceProvider)
{
    using T = std::ranges::range_value_t<R>;
    std::vector<T> items(std::ranges::begin(collection), std::ranges::end(collection));
    std::vector<float> chances;
    chances.reserve(items.size());
    for (const T& item : items)
        chances.push_back(static_cast<float>(chanceProvider(item)));
    int picked = IndexByChance(chances, Engine::Random::Range(0.0f, 100.0f));
    if (picked >= 0)
        return items[static_cast<size_t>(picked)];
    return Random(items);
}

template <std::ranges::input_range R>
LazySequence<std::ranges::range_value_t<R>> Utilities::RandomUnique(const R& source, int count)
{
    using T = std::ranges::range_value_t<R>;
    auto items = std::make_shared<const std::vector<T>>(std::ranges::begin(source), std::ranges::end(source));
    return LazySequence<T>(
        [items, count]() -> typename LazySequence<T>::Next
        {
            std::vector<std::pair<float, size_t>> order;
            order.reserve(items->size());
            for (size_t i = 0; i < items->size(); ++i)
                order.emplace_back(Engine::Random::Value(), i);
            std::stable_sort(order.begin(), order.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            size_t take = count > 0 ? std::min(items->size(), static_cast<size_t>(count)) : 0;
            return [items, order = std::move(order), take, next = size_t{0}]() mutable -> std::optional<T>
            {
                if (next >= take)
                    return std::nullopt;
                return (*items)[order[next++].second];
            };
        });
}

template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> Utilities::RandomUniqueList(const R& source, int count)
{
    return RandomUnique(source, count).ToVector();
}

template <typename T> T Utilities::GetRandomEnum()
{
    const auto& values = EnumValues<T>::Values;
    if (std::size(values) == 0)
        return T{};
    return values[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(std::size(values))))];
}

template <typename T> void Utilities::Shuffle(std::vector<T>& list)
{
    std::mt19937& rng = ShuffleGenerator();
    size_t n = list.size();
    while (n > 1)
    {
        size_t k = std::uniform_int_distribution<size_t>(0, n - 1)(rng);
        --n;
        std::swap(list[k], list[n]);
    }
}

template <std::ranges::input_range R> LazySequence<std::ranges::range_value_t<R>> Utilities::ShuffleIt(const R& source)
{
    return ShuffleIterator(source, ShuffleGenerator());
}

template <std::ranges::input_range R, typename Generator>
LazySequence<std::ranges::range_value_t<R>> Utilities::ShuffleIterator(const R& source, Generator& rng)
{
    using T = std::ranges::range_value_t<R>;
    std::vector<T> items(std::ranges::begin(source), std::ranges::end(source));
    Generator* generator = &rng;
    return LazySequence<T>(
        [items = std::move(items), generator]() -> typename LazySequence<T>::Next
        {
            return [buffer = items, generator, i = size_t{0}]() mutable -> std::optional<T>
            {
                if (i >= buffer.size())
                    return std::nullopt;
                size_t j = std::uniform_int_distribution<size_t>(i, buffer.size() - 1)(*generator);
                T picked = std::move(buffer[j]);
                if (j != i)
                    buffer[j] = std::move(buffer[i]);
                ++i;
                return picked;
            };
        });
}

template <typename T> LazySequence<std::vector<T>> Utilities::Split(std::vector<T> array, int size)
{
    size_t chunk = size < 1 ? 1 : static_cast<size_t>(size);
    auto items = std::make_shared<const std::vector<T>>(std::move(array));
    return LazySequence<std::vector<T>>(
        [items, chunk]() -> typename LazySequence<std::vector<T>>::Next
        {
            return [items, chunk, start = size_t{0}]() mutable -> std::optional<std::vector<T>>
            {
                if (start >= items->size())
                    return std::nullopt;
                size_t stop = std::min(items->size(), start + chunk);
                std::vector<T> part(items->begin() + static_cast<std::ptrdiff_t>(start),
                                    items->begin() + static_cast<std::ptrdiff_t>(stop));
                start = stop;
                return part;
            };
        });
}

template <typename T> std::vector<T> Utilities::To1DArray(const Array2D<T>& input)
{
    return input.Data();
}

template <typename T> Array2D<T> Utilities::To2DArray(const std::vector<T>& input, int width, int height)
{
    if (width < 0 || height < 0 || input.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
    {
        Engine::Log::Error("[Utilities] To2DArray needs {} x {} elements but got {}", width, height, input.size());
        return {};
    }
    Array2D<T> result(width, height);
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
            result(i, j) = input[static_cast<size_t>(i) * static_cast<size_t>(height) + static_cast<size_t>(j)];
    return result;
}

template <typename T, std::ranges::input_range R> std::vector<T> Utilities::ToArray(const R& array)
{
    std::vector<T> result;
    for (const auto& element : array)
        result.push_back(static_cast<T>(element));
    return result;
}

template <typename Set, std::ranges::input_range R> void Utilities::AddRange(Set& hashSet, const R& range)
{
    for (const auto& element : range)
        hashSet.insert(element);
}

template <typename T> void Utilities::RemoveAt(std::vector<T>& arr, int index)
{
    if (arr.empty() || index < 0)
    {
        Engine::Log::Error("[Utilities] RemoveAt of index {} from {} elements ignored", index, arr.size());
        return;
    }
    auto from = std::min(static_cast<size_t>(index), arr.size() - 1);
    arr.erase(arr.begin() + static_cast<std::ptrdiff_t>(from));
}

template <typename T, std::ranges::input_range R, typename Converter>
LazySequence<T> Utilities::ConvertElements(const R& source, Converter converter)
{
    using Element = std::ranges::range_value_t<R>;
    auto items = std::make_shared<const std::vector<Element>>(std::ranges::begin(source), std::ranges::end(source));
    return LazySequence<T>(
        [items, converter]() -> typename LazySequence<T>::Next
        {
            return [items, converter, next = size_t{0}]() mutable -> std::optional<T>
            {
                if (next >= items->size())
                    return std::nullopt;
                return static_cast<T>(converter((*items)[next++]));
            };
        });
}

} // namespace VLM
