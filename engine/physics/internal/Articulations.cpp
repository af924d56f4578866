// The world's articulation pieces: building Bullet multibodies from ArticulationBody trees,
// their drives and gravity before a step, and their poses after it.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ArticulationBody.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/MassProperties.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Engine
{

using namespace Detail;

namespace
{

// The search starts above the link's own object and passes over objects that carry no link. A
// switched-off link is still found, which keeps the links below it from counting as roots.
ArticulationBody* ParentLink(const ArticulationBody& link)
{
    for (const Transform* t = link.GetTransform().GetParent(); t != nullptr; t = t->GetParent())
        if (ArticulationBody* parent = t->GetGameObject().GetComponent<ArticulationBody>())
            return parent;
    return nullptr;
}

// Tells whether the link is non-null and its state belongs to this world. The rebuild uses it to
// cut the tree at links that take no part.
bool Registered(const ArticulationBody* link, const PhysicsWorld* world)
{
    return link != nullptr && StateOf(*link).world == world;
}

// The first movable linear axis of a sliding joint, or -1.
int SlidingAxis(const ArticulationBody& link)
{
    const ArticulationDofLock locks[3] = {link.GetLinearLockX(), link.GetLinearLockY(), link.GetLinearLockZ()};
    // The first axis that is not locked wins: with X locked, Y limited and Z free the result is 1,
    // and the joint slides along Y only.
    for (int i = 0; i < 3; ++i)
        if (locks[i] != ArticulationDofLock::LockedMotion)
            return i;
    return -1;
}

// The drive that works the one coordinate of a link's joint.
int DriveAxis(const ArticulationBody& link)
{
    // A slider with all axes locked gives -1, which is raised to 0 so that the result is always a
    // valid drive index.
    if (link.GetJointType() == ArticulationJointType::PrismaticJoint)
        return std::max(0, SlidingAxis(link));
    return 0;
}

// True for fixed and spherical joints too, so callers check for a single degree of freedom first.
// Where it is true, drive values in degrees are turned into the radians Bullet uses: 90 becomes
// about 1.571.
bool Rotational(const ArticulationBody& link)
{
    return link.GetJointType() != ArticulationJointType::PrismaticJoint;
}

// The lock that decides whether the joint gets a limit constraint. It reads the same axis as
// DriveAxis, so the limit and the drive act on one coordinate.
ArticulationDofLock DriveLock(const ArticulationBody& link)
{
    if (link.GetJointType() == ArticulationJointType::PrismaticJoint)
    {
        int axis = SlidingAxis(link);
        const ArticulationDofLock locks[3] = {link.GetLinearLockX(), link.GetLinearLockY(), link.GetLinearLockZ()};
        return axis >= 0 ? locks[axis] : ArticulationDofLock::LockedMotion;
    }
    return link.GetTwistLock();
}

const ArticulationDrive& DriveOf(const ArticulationBody& link, int axis)
{
    return axis == 0 ? link.GetXDrive() : (axis == 1 ? link.GetYDrive() : link.GetZDrive());
}

// A link's pose in its parent link's frame.
void RelativePose(const ArticulationBody& parent, const ArticulationBody& link, Vector3& position, Quaternion& rotation)
{
    // Works from the transforms, not from Bullet, and leaves scale out: the offset stays in world
    // units and is only turned. With the parent at (1,0,0) rotated 90 degrees about Z and the link
    // at (1,2,0), the position is (2,0,0).
    Vector3 parentPosition, linkPosition;
    Quaternion parentRotation, linkRotation;
    parent.GetTransform().GetPositionAndRotation(parentPosition, parentRotation);
    link.GetTransform().GetPositionAndRotation(linkPosition, linkRotation);
    Quaternion inverseParent = Inverse(parentRotation);
    position = inverseParent * (linkPosition - parentPosition);
    rotation = NormalizeQuaternion(inverseParent * linkRotation);
}

// Allows 0.1 mm of distance and roughly 0.16 degrees of rotation. The absolute value is needed
// because a quaternion and its negation are the same rotation.
bool SameLinkPose(const Vector3& p, const Quaternion& r, const Vector3& q, const Quaternion& s)
{
    return SqrMagnitude(p - q) < 1e-8f && std::fabs(Dot(r, s)) > 1.0f - 1e-6f;
}

} // namespace

// Saves each joint's coordinates, then takes the Bullet objects out of the world and returns the
// links to their unbuilt state. The world holds plain pointers to these objects, so each one must
// be removed from it before its owner frees it.
void PhysicsWorld::Impl::TearDownArticulations()
{
    for (auto& articulation : built)
    {
        for (LinkState* link : articulation->links)
        {
            if (link->bulletLink >= 0)
            {
                // Where the joint stands now, for a rebuild that finds the link where it was left.
                btMultiBody& body = *articulation->body;
                // The links vector starts with the base, which Bullet numbers -1, so a Bullet
                // index plus one is the position in the vector.
                const LinkState& up = *articulation->links[static_cast<size_t>(body.getParent(link->bulletLink) + 1)];
                RelativePose(*up.owner, *link->owner, link->tornPosition, link->tornRotation);
                const btScalar* q = body.getJointPosMultiDof(link->bulletLink);
                // A fixed joint has no coordinates, a hinge or slider one, and a spherical joint
                // four, a quaternion, which is the room tornJoint offers.
                for (int i = 0; i < body.getLink(link->bulletLink).m_posVarCount && i < 4; ++i)
                    link->tornJoint[i] = q[i];
                link->tornDown = true;
            }
            if (link->limit)
            {
                world->removeMultiBodyConstraint(link->limit.get());
                link->limit.reset();
            }
            if (link->collider)
            {
                world->removeCollisionObject(link->collider.get());
                link->collider.reset();
            }
            // Released only after the collider that points at it is gone.
            link->compound.reset();
            for (ColliderState* collider : link->colliders)
                collider->childIndex = -1;
            link->articulation = nullptr;
            link->index = -1;
            link->bulletLink = -2;
            link->dofStart = 0;
            link->dofCount = 0;
        }
        world->removeMultiBody(articulation->body.get());
    }
    // Flags a rebuild for the next sync, but only if something was really taken down.
    if (!built.empty())
        articulationsDirty = true;
    built.clear();
}

// Builds one multibody per root in passes that depend on each other: collect the members, compute
// their masses, set up the base and joints, finalise, restore motion, then add limits and
// colliders. It always starts from nothing, so it can be called whatever is built at the time.
void PhysicsWorld::Impl::RebuildArticulations()
{
    TearDownArticulations();
    // Must follow the teardown, which sets this flag itself.
    articulationsDirty = false;

    // Roots: registered links with no link above them. Links under a switched-off link stay out.
    std::vector<ArticulationBody*> roots;
    for (ArticulationBody* link : articulations)
        if (ParentLink(*link) == nullptr && link->IsActiveAndEnabled())
            roots.push_back(link);

    for (ArticulationBody* root : roots)
    {
        std::vector<ArticulationBody*> members;
        // A member needs an unbroken chain of registered links up to the top. In a chain A, B, C
        // with B switched off, only A is built: C fails the test here and is no root either,
        // because it still has B above it.
        for (ArticulationBody* candidate : root->GetComponentsInChildren<ArticulationBody>())
        {
            bool chain = Registered(candidate, &self);
            for (ArticulationBody* up = ParentLink(*candidate); chain && up != nullptr; up = ParentLink(*up))
                chain = Registered(up, &self);
            if (chain)
                members.push_back(candidate);
        }
        // Index 0 becomes the base of the multibody, so the root has to be the first member. An
        // unregistered root breaks every chain and leaves the list empty.
        if (members.empty() || members.front() != root)
            continue;

        auto state = std::make_unique<ArticulationState>();
        // Maps each member to its place in the list, where 0 is the base and k is Bullet link k -
        // 1.
        std::map<const ArticulationBody*, int> indexOf;
        for (size_t i = 0; i < members.size(); ++i)
            indexOf[members[i]] = static_cast<int>(i);

        // Mass of each link from its colliders, in the link object's frame.
        for (ArticulationBody* member : members)
        {
            LinkState& link = StateOf(*member);
            // All poses are taken before any joint is set up, because a joint needs its parent's
            // pose and centre of mass as well as its own.
            member->GetTransform().GetPositionAndRotation(link.syncedPosition, link.syncedRotation);
            link.syncedVersion = member->GetTransform().Version();
            std::vector<MassPart> parts;
            // Triggers and colliders without a built shape add nothing to the mass distribution.
            for (ColliderState* collider : link.colliders)
                if (!collider->trigger && collider->btShape)
                    parts.push_back(MassPart{collider->shape, collider->scale, collider->relativePosition,
                                             collider->relativeRotation});
            MassProperties mass = ComputeMassProperties(parts, member->GetMass());
            Matrix3x3 r = glm::mat3_cast(mass.inertiaRotation);
            // Bullet takes three moments along the link's own axes, so the principal moments are
            // rotated into the link frame and the diagonal is kept. Principal moments (1,4,4)
            // turned 90 degrees about Z give (4,1,4).
            Matrix3x3 tensor = r *
                               Matrix3x3(glm::vec3(mass.inertia.x, 0, 0), glm::vec3(0, mass.inertia.y, 0),
                                         glm::vec3(0, 0, mass.inertia.z)) *
                               glm::transpose(r);
            link.centerOfMass = mass.centerOfMass;
            // The floor keeps the inertia above zero for links whose shapes give little or none.
            link.inertia = glm::max(Vector3(tensor[0][0], tensor[1][1], tensor[2][2]), Vector3(1e-6f));
        }

        LinkState& base = StateOf(*root);
        int count = static_cast<int>(members.size()) - 1;
        state->body = std::make_unique<btMultiBody>(count, std::max(root->GetMass(), 1e-7f), ToBullet(base.inertia),
                                                    root->GetImmovable(), true);
        btMultiBody& body = *state->body;
        // Bullet places a multibody's base at its centre of mass, not at the object's origin.
        // WriteLinkPoses undoes this offset when it reads poses back.
        body.setBasePos(ToBullet(base.syncedPosition + base.syncedRotation * base.centerOfMass));
        // Bullet stores the rotation from world to base, the inverse of the object's rotation.
        body.setWorldToBaseRot(ToBullet(Inverse(base.syncedRotation)));
        base.articulation = state.get();
        base.index = 0;
        base.bulletLink = -1;
        base.dofCount = 0;

        // Running count of degrees of freedom, which gives each link the start of its own range.
        int dofs = 0;
        std::vector<LinkState*> resumed;
        for (int k = 1; k <= count; ++k)
        {
            ArticulationBody& member = *members[static_cast<size_t>(k)];
            LinkState& link = StateOf(member);
            ArticulationBody* parentComponent = ParentLink(member);
            // Parents must come before their children in the member list, since a joint refers to
            // its parent by index. The parent - 1 passed below turns member 0 into Bullet's -1,
            // the base.
            int parent = indexOf[parentComponent];
            LinkState& up = StateOf(*parentComponent);
            link.builtParent = parentComponent;

            // The joint is set up in its zero pose. A link found where it was torn down keeps its old
            // zero pose and goes back to the joint values it had; any other link's zero pose is where
            // it stands now.
            Vector3 relativePosition;
            Quaternion relativeRotation;
            RelativePose(*parentComponent, member, relativePosition, relativeRotation);
            // Without this, a hinge standing at 30 degrees would get that pose as its new zero at
            // every rebuild, and its limits and drive target would shift by 30 degrees. A link
            // that got a new parent or was moved by hand since the teardown does start from a new
            // zero.
            bool resume = link.tornDown && link.frameParent.Get() == parentComponent &&
                          SameLinkPose(relativePosition, relativeRotation, link.tornPosition, link.tornRotation);
            // The saved joint values serve one rebuild only, whether they are used or not.
            link.tornDown = false;
            if (!resume)
            {
                link.frameParent = parentComponent;
                link.zeroPosition = relativePosition;
                link.zeroRotation = relativeRotation;
            }
            else
                resumed.push_back(&link);
            // The zero pose in world space, hung from where the parent stands now.
            Vector3 zeroPosition = up.syncedPosition + up.syncedRotation * link.zeroPosition;
            Quaternion zeroRotation = NormalizeQuaternion(up.syncedRotation * link.zeroRotation);
            // The anchor relative to the link's origin, in the link's unscaled axes.
            // TransformPoint applies the object's scale, so the offset is already in world units
            // and can be carried over to the zero pose.
            Vector3 anchorOffset =
                Inverse(link.syncedRotation) *
                (member.GetTransform().TransformPoint(member.GetAnchorPosition()) - link.syncedPosition);
            Vector3 anchor = zeroPosition + zeroRotation * anchorOffset;
            Quaternion inverseThis = Inverse(zeroRotation);
            Quaternion inverseParent = Inverse(up.syncedRotation);
            btQuaternion parentToThis = ToBullet(NormalizeQuaternion(inverseThis * up.syncedRotation));
            Vector3 parentCom = up.syncedPosition + up.syncedRotation * up.centerOfMass;
            Vector3 thisCom = zeroPosition + zeroRotation * link.centerOfMass;
            // Bullet wants the pivot as two offsets: e from the parent's centre of mass to the
            // anchor in the parent's frame, and d from the anchor to this link's centre of mass in
            // this link's frame.
            btVector3 e = ToBullet(inverseParent * (anchor - parentCom));
            btVector3 d = ToBullet(inverseThis * (thisCom - anchor));
            float mass = std::max(member.GetMass(), 1e-7f);
            btVector3 inertia = ToBullet(link.inertia);
            link.articulation = state.get();
            link.index = k;
            link.bulletLink = k - 1;
            link.dofStart = dofs;
            link.dofCount = 0;
            ArticulationJointType type = member.GetJointType();
            // Joints with nothing left to move are built as fixed. They get no degree of freedom,
            // so later code gives them neither limit nor drive.
            if (type == ArticulationJointType::RevoluteJoint &&
                member.GetTwistLock() == ArticulationDofLock::LockedMotion)
                type = ArticulationJointType::FixedJoint;
            if (type == ArticulationJointType::PrismaticJoint && SlidingAxis(member) < 0)
                type = ArticulationJointType::FixedJoint;
            switch (type)
            {
            case ArticulationJointType::FixedJoint:
                // The last argument turns off collision between a link and its parent, here and in
                // the other setups.
                body.setupFixed(k - 1, mass, inertia, parent - 1, parentToThis, e, d, true);
                break;
            case ArticulationJointType::RevoluteJoint:
            {
                Vector3 axis = member.GetAnchorRotation() * Vectors::Right;
                body.setupRevolute(k - 1, mass, inertia, parent - 1, parentToThis, ToBullet(axis), e, d, true);
                link.dofCount = 1;
                // Moment of inertia about the hinge axis. For moments (1,2,3) and the X axis it is
                // 1. The drive uses it to bound its gains.
                link.effectiveInertia = Dot(axis, link.inertia * axis);
                break;
            }
            case ArticulationJointType::PrismaticJoint:
            {
                Vector3 local(0.0f);
                local[SlidingAxis(member)] = 1.0f;
                Vector3 axis = member.GetAnchorRotation() * local;
                body.setupPrismatic(k - 1, mass, inertia, parent - 1, parentToThis, ToBullet(axis), e, d, true);
                link.dofCount = 1;
                // Along a slider the mass plays the part that the moment of inertia plays for a
                // hinge.
                link.effectiveInertia = mass;
                break;
            }
            case ArticulationJointType::SphericalJoint:
                body.setupSpherical(k - 1, mass, inertia, parent - 1, parentToThis, e, d, true);
                link.dofCount = 3;
                link.effectiveInertia = std::min(link.inertia.x, std::min(link.inertia.y, link.inertia.z));
                break;
            }
            dofs += link.dofCount;
        }
        state->dofCount = dofs;
        // Sizes the body's internal arrays from the joints set up above, so every joint has to be
        // in place first.
        body.finalizeMultiDof();
        // Only a finalised body has room for velocities. A rebuilt root, or a link let go as a root of its own, moves
        // on as it moved.
        if (!root->GetImmovable())
        {
            body.setBaseVel(ToBullet(base.velocity));
            body.setBaseOmega(ToBullet(base.angularVelocity));
        }
        // Puts resumed joints back at their old coordinates, measured from the old zero pose kept
        // above. Fixed joints have none to restore.
        for (LinkState* link : resumed)
            if (body.getLink(link->bulletLink).m_posVarCount > 0)
                body.setJointPosMultiDof(link->bulletLink, link->tornJoint);
        body.setHasSelfCollision(false);
        body.setLinearDamping(root->GetLinearDamping());
        body.setAngularDamping(root->GetAngularDamping());
        // The threshold is kinetic energy per unit of mass, v*v/2, while Bullet compares squared
        // speed, hence the factor of two: 0.005 becomes 0.01.
        body.setSleepThreshold(std::max(1e-6f, 2.0f * root->GetSleepThreshold()));
        body.setCanSleep(true);
        world->addMultiBody(state->body.get());

        for (ArticulationBody* member : members)
        {
            LinkState& link = StateOf(*member);
            // Pushed in member order, so the entry at k is Bullet link k - 1. The teardown finds
            // parents by this rule, and the sync expects the root in front.
            state->links.push_back(&link);
            if (link.dofCount == 1 && DriveLock(*member) == ArticulationDofLock::LimitedMotion)
            {
                const ArticulationDrive& drive = DriveOf(*member, DriveAxis(*member));
                float scale = Rotational(*member) ? Mathf::Deg2Rad : 1.0f;
                // The limits are sorted, so a drive with its bounds swapped still gives a valid
                // range. For a hinge, -45 and 45 degrees become about -0.785 and 0.785 radians.
                link.limit = std::make_unique<btMultiBodyJointLimitConstraint>(
                    &body, link.bulletLink, std::min(drive.lowerLimit, drive.upperLimit) * scale,
                    std::max(drive.lowerLimit, drive.upperLimit) * scale);
                world->addMultiBodyConstraint(link.limit.get());
            }
            link.compound = std::make_unique<btCompoundShape>(true);
            // Link colliders sit at the centre of mass in Bullet, so child shapes are shifted by
            // its inverse to stay in place on the object.
            btTransform inverseMass = ToBullet(link.centerOfMass, Quaternions::Identity).inverse();
            for (ColliderState* collider : link.colliders)
            {
                collider->childIndex = -1;
                if (collider->trigger || !collider->btShape)
                    continue;
                // Read before the shape is added, when the child count equals the index the new
                // shape will get. Colliders left out of the compound keep -1.
                collider->childIndex = link.compound->getNumChildShapes();
                link.compound->addChildShape(inverseMass *
                                                 ToBullet(collider->relativePosition, collider->relativeRotation),
                                             collider->btShape.get());
            }
            // A link without solid shapes still moves with its joint and has mass, but gets no
            // collision object.
            if (link.compound->getNumChildShapes() == 0)
                continue;
            link.collider = std::make_unique<btMultiBodyLinkCollider>(&body, link.bulletLink);
            link.collider->setCollisionShape(link.compound.get());
            link.collider->setUserPointer(&link);
            link.collider->setUserIndex(ObjectLink);
            // Makes Bullet call the contact-added callback for contacts of this link.
            link.collider->setCollisionFlags(link.collider->getCollisionFlags() |
                                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            link.collider->setWorldTransform(
                ToBullet(link.syncedPosition + link.syncedRotation * link.centerOfMass, link.syncedRotation));
            world->addCollisionObject(link.collider.get(), btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
            if (link.bulletLink == -1)
                body.setBaseCollider(link.collider.get());
            else
                body.getLink(link.bulletLink).m_collider = link.collider.get();
        }
        built.push_back(std::move(state));
        // Moves the objects and colliders to the poses of the finished body. With a dt of 0 no
        // velocities are derived from this placement.
        WriteLinkPoses(*built.back(), 0.0f);
    }
}

// Brings Bullet up to date with the scene before a step: first the structure, then the roots moved
// by game code. A rebuild records fresh versions, so the loop after it finds nothing to move in
// what was just built.
void PhysicsWorld::Impl::SyncArticulations()
{
    // A link moved in the hierarchy (a part let go by unparenting it) belongs to another articulation now.
    for (size_t a = 0; a < built.size() && !articulationsDirty; ++a)
        for (LinkState* link : built[a]->links)
            if (link->index > 0 && ParentLink(*link->owner) != link->builtParent)
            {
                articulationsDirty = true;
                break;
            }
    if (articulationsDirty)
        RebuildArticulations();
    for (auto& articulation : built)
    {
        LinkState& root = *articulation->links.front();
        Transform& t = root.owner->GetTransform();
        if (t.Version() == root.syncedVersion)
            continue;
        // Recorded before the distance test, so a transform that was written without really moving
        // is not looked at again next time.
        root.syncedVersion = t.Version();
        Vector3 position;
        Quaternion rotation;
        t.GetPositionAndRotation(position, rotation);
        // Ignores moves below about a micrometre with a matching rotation, which would otherwise
        // wake the body for nothing.
        if (SqrMagnitude(position - root.syncedPosition) < 1e-12f &&
            std::fabs(std::fabs(Dot(rotation, root.syncedRotation)) - 1.0f) < 1e-7f)
            continue;
        // A moved root carries the articulation with it; other links follow their joints.
        articulation->body->setBasePos(ToBullet(position + rotation * root.centerOfMass));
        articulation->body->setWorldToBaseRot(ToBullet(Inverse(rotation)));
        articulation->body->wakeUp();
        // The links hang from the base, so their objects and colliders have to follow at once. The
        // dt of 0 keeps a teleport from being read as velocity.
        WriteLinkPoses(*articulation, 0.0f);
    }
}

// Feeds one step: collected forces and gravity for each link, then limits and drive effort for
// joints with a single coordinate. Forces on the links are used up here, so they act in one step
// only.
void PhysicsWorld::Impl::PrepareArticulations(float dt)
{
    const Vector3 gravity = system.GetGravity();
    for (auto& articulation : built)
    {
        btMultiBody& body = *articulation->body;
        body.clearForcesAndTorques();
        for (LinkState* link : articulation->links)
        {
            ArticulationBody& owner = *link->owner;
            // An immovable base is not pulled by gravity, but its links still are.
            bool fixedBase = link->bulletLink == -1 && body.hasFixedBase();
            Vector3 force = link->force;
            Vector3 torque = link->torque;
            if (owner.GetUseGravity() && !fixedBase)
                force += gravity * std::max(owner.GetMass(), 1e-7f);
            if (link->bulletLink == -1)
            {
                body.addBaseForce(ToBullet(force));
                body.addBaseTorque(ToBullet(torque));
            }
            else
            {
                body.addLinkForce(link->bulletLink, ToBullet(force));
                body.addLinkTorque(link->bulletLink, ToBullet(torque));
            }
            // Tests the forces added by game code without gravity, which would otherwise keep
            // every articulation awake.
            if (SqrMagnitude(link->force) > 0.0f || SqrMagnitude(link->torque) > 0.0f)
                body.wakeUp();
            link->force = Vector3(0.0f);
            link->torque = Vector3(0.0f);

            // The base, fixed joints and spherical joints stop here: the drive below works on one
            // coordinate.
            if (link->dofCount != 1)
                continue;
            const ArticulationDrive& drive = DriveOf(owner, DriveAxis(owner));
            float scale = Rotational(owner) ? Mathf::Deg2Rad : 1.0f;
            if (link->limit)
            {
                // Bounds are copied again each step, so changed limit values take effect without a
                // rebuild.
                link->limit->setLowerBound(std::min(drive.lowerLimit, drive.upperLimit) * scale);
                link->limit->setUpperBound(std::max(drive.lowerLimit, drive.upperLimit) * scale);
            }
            // A negative stiffness would push away from the target without end: it acts as none.
            float stiffness =
                drive.driveType == ArticulationDriveType::Velocity ? 0.0f : std::max(0.0f, drive.stiffness);
            float damping = std::max(0.0f, drive.damping);
            if (stiffness == 0.0f && damping == 0.0f)
                continue;
            float inertia = drive.driveType == ArticulationDriveType::Acceleration ? 1.0f : link->effectiveInertia;
            // The drive is applied explicitly, from the state at the start of the step, so overly
            // stiff gains would overshoot and grow. With an inertia of 1 and a dt of 0.02,
            // stiffness is capped at 1250 and damping at 25.
            stiffness = std::min(stiffness, 0.5f * inertia / (dt * dt));
            damping = std::min(damping, 0.5f * inertia / dt);
            float q = body.getJointPos(link->bulletLink);
            float qd = body.getJointVel(link->bulletLink);
            float effort = stiffness * (drive.target * scale - q) + damping * (drive.targetVelocity * scale - qd);
            // An acceleration drive computes its gains for unit inertia and is scaled to a real
            // force or torque here. This comes before the clamp, so forceLimit bounds the force
            // itself.
            if (drive.driveType == ArticulationDriveType::Acceleration)
                effort *= link->effectiveInertia;
            effort = Mathf::Clamp(effort, -drive.forceLimit, drive.forceLimit);
            body.addJointTorque(link->bulletLink, effort);
            // A drive with next to no effort leaves the body free to fall asleep.
            if (std::fabs(effort) > 1e-6f)
                body.wakeUp();
        }
    }
}

// Copies Bullet's poses to the links, their objects and their colliders. A dt above 0 also derives
// link velocities from the distance moved since the last write; with 0 the links keep theirs. The
// base takes its velocity from Bullet either way.
void PhysicsWorld::Impl::WriteLinkPoses(ArticulationState& articulation, float dt)
{
    btMultiBody& body = *articulation.body;
    btAlignedObjectArray<btQuaternion> scratchRotations;
    btAlignedObjectArray<btVector3> scratchOrigins;
    body.updateCollisionObjectWorldTransforms(scratchRotations, scratchOrigins);
    for (LinkState* link : articulation.links)
    {
        Vector3 com;
        Quaternion rotation;
        if (link->bulletLink == -1)
        {
            com = ToEngine(body.getBasePos());
            rotation = NormalizeQuaternion(ToEngine(body.getWorldToBaseRot().inverse()));
            link->velocity = ToEngine(body.getBaseVel());
            link->angularVelocity = ToEngine(body.getBaseOmega());
        }
        else
        {
            com = ToEngine(body.localPosToWorld(link->bulletLink, btVector3(0, 0, 0)));
            btQuaternion q;
            body.localFrameToWorld(link->bulletLink, btMatrix3x3::getIdentity()).getRotation(q);
            rotation = NormalizeQuaternion(ToEngine(q));
            if (dt > 0.0f)
            {
                // Uses the synced pose of the previous write, so it must run before that pose is
                // overwritten below.
                Vector3 previous = link->syncedPosition + link->syncedRotation * link->centerOfMass;
                link->velocity = (com - previous) / dt;
                Quaternion delta = NormalizeQuaternion(rotation * Inverse(link->syncedRotation));
                // Picks the shorter way round. Otherwise a small turn could read as nearly 360
                // degrees and give a huge angular velocity.
                if (delta.w < 0.0f)
                    delta = -delta;
                float degrees;
                Vector3 axis;
                ToAngleAxis(delta, degrees, axis);
                // A turn of 3.6 degrees in 0.02 seconds is 180 degrees per second, about 3.14
                // rad/s.
                link->angularVelocity = axis * (degrees * Mathf::Deg2Rad / dt);
            }
        }
        link->syncedRotation = rotation;
        // Goes back from the centre of mass to the object's origin, using the new rotation.
        link->syncedPosition = com - rotation * link->centerOfMass;
        Transform& t = link->owner->GetTransform();
        // Links are written parents first, so a child's world pose is set after its parent's
        // object has moved.
        t.SetPositionAndRotation(link->syncedPosition, link->syncedRotation);
    }
    for (LinkState* link : articulation.links)
    {
        // A second pass, so versions are read once all poses are in place. The next sync then does
        // not take this write for a move by game code.
        link->syncedVersion = link->owner->GetTransform().Version();
        for (ColliderState* collider : link->colliders)
        {
            Transform& t = collider->owner->GetTransform();
            collider->syncedVersion = t.Version();
            t.GetPositionAndRotation(collider->syncedPosition, collider->syncedRotation);
            Vector3 frame = link->syncedPosition + link->syncedRotation * collider->relativePosition;
            Quaternion frameRotation = NormalizeQuaternion(link->syncedRotation * collider->relativeRotation);
            // For shapes other than meshes the collider's frame sits at the shape's centre, so the
            // scaled centre is taken off to reach the object's origin. A centre of (0,1,0) at
            // scale 2 lies two units up.
            Vector3 objectPosition = collider->shape.kind == ColliderShape::Kind::Mesh
                                         ? frame
                                         : frame - frameRotation * (collider->shape.center * collider->scale);
            UpdateColliderWorldShape(*collider, objectPosition, frameRotation, collider->scale);
            // Colliders with a collision object of their own are not carried by the link's
            // compound, so that object is moved here and its bounds are refreshed for the
            // broadphase.
            if (collider->object)
            {
                collider->object->setWorldTransform(ToBullet(frame, frameRotation));
                world->updateSingleAabb(collider->object.get());
            }
        }
    }
}

// Sleeping articulations have not moved, so their transforms are left untouched.
void PhysicsWorld::Impl::WriteBackArticulations(float dt)
{
    for (auto& articulation : built)
        if (articulation->body->isAwake())
            WriteLinkPoses(*articulation, dt);
}

} // namespace Engine
