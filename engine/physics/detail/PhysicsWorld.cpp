/*
 * Keeps a Box2D world in step with the scene: components become bodies, fixtures and joints, and
 * touching shapes come back as enter, stay and exit callbacks. StepWorld drives the cycle: moved
 * transforms go into Box2D, one step runs, new poses go back to the transforms, then contacts are
 * merged into one pair per two colliders, compared with the pairs of the step before and sent out.
 * Records tie the components to their Box2D objects, and the shared counter epoch tells when a
 * kept contact pointer may be stale. Callbacks run after the Box2D step, since its world is locked
 * while stepping.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics_detail {

// Turns the x axis by q and measures its direction in the xy plane, in radians from -pi to pi. A
// quarter turn about z moves the axis to (0, 1, 0), which gives pi/2.
float AngleZ(const Quat& q) {
    const Vec3 x = q * Vec3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

// Sums the versions from t up to the root, to be compared for equality with an earlier sum. The 1
// added per level makes depth count: a root at version 3 gives 4, and the same transform under a
// parent at version 0 gives 5.
std::uint64_t ChainVersion(const Transform& t) {
    std::uint64_t v = 0;
    for (const Transform* p = &t; p; p = p->parent())
        v += p->version() + 1;
    return v;
}

namespace {

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Versions of the transforms from a collider's object up to (not including) its body's object:
// changes when the collider moves relative to its body.
std::uint64_t RelativeVersion(const Transform& collider, const Transform& body) {
    // Zero when both are the same transform. If body is not above the collider, the walk ends at
    // the root.
    std::uint64_t v = 0;
    for (const Transform* p = &collider; p && p != &body; p = p->parent())
        v += p->version() + 1;
    return v;
}

// Cross product sign of o->a and o->b.
float Cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    // Twice the signed area of the triangle: positive when o, a, b turn counter-clockwise. For
    // (0,0), (1,0), (0,1) it is 1.
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull, counter-clockwise, without collinear or near-duplicate points.
std::vector<Vec2> Hull(std::vector<Vec2> pts) {
    // Sorting by x, then y, is what the two hull passes below rely on. It also makes the choice of
    // which near-duplicate survives independent of the input order.
    std::sort(pts.begin(), pts.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const float weld = 0.5f * b2_linearSlop;
    std::vector<Vec2> unique;
    for (const Vec2& p : pts)
        if (std::none_of(unique.begin(), unique.end(),
                         [&](const Vec2& q) { return glm::distance(p, q) < weld; }))
            unique.push_back(p);
    if (unique.size() < 3) return {};
    std::sort(unique.begin(), unique.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // The lower hull takes at most n points and the upper pass adds at most n - 1, so 2n slots are
    // enough.
    std::vector<Vec2> h(2 * unique.size());
    std::size_t k = 0;
    for (const Vec2& p : unique) {
        // Drops the last point while it does not make a clear left turn. With (0,0), (1,0), (2,0)
        // the cross product is 0, so (1,0) goes.
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p) <= 1e-9f)
            --k;
        h[k++] = p;
    }
    // Walks back for the upper hull. The last sorted point is already in h, so with four points i
    // runs 2, 1, 0; t keeps the finished lower hull from being popped.
    for (std::size_t i = unique.size() - 1, t = k + 1; i-- > 0;) {
        const Vec2& p = unique[i];
        while (k >= t && Cross(h[k - 2], h[k - 1], p) <= 1e-9f)
            --k;
        h[k++] = p;
    }
    // The upper pass ends on the starting point again, so that repeat is cut off. Points all on
    // one line leave two entries here, which the caller refuses as having no area.
    h.resize(k - 1);
    return h;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
Impl::Impl(Physics2D& owner) : physics(owner), b2world(b2Vec2(0, -9.81f)) {
    // One row per layer, one bit per other layer: at the start each layer collides with each.
    std::fill(std::begin(collideMask), std::end(collideMask), 0xFFFFFFFFu);
    b2world.SetContactFilter(this);
    b2world.SetContactListener(this);
    b2world.SetDestructionListener(this);
    b2BodyDef def;
    def.type = b2_staticBody;
    // A static body at the origin without rotation, kept out of bodies. Joints with no connected
    // body hang on it, so its local coordinates are world coordinates.
    anchorBody = b2world.CreateBody(&def);
}

Impl::~Impl() {
    // Components outliving the world (never expected: the world destroys its objects first) must
    // not reach back into freed Box2D memory.
    for (BodyRec* b : bodies) {
        b->body = nullptr;
        b->impl = nullptr;
        for (Collider2D* c : b->colliders) {
            // The fixtures are just forgotten, as b2world frees them itself. With owner and body
            // null, later calls to DestroyFixtures and DestroyBody find nothing to do.
            c->rec()->fixtures.clear();
            c->rec()->owner = nullptr;
            c->rec()->impl = nullptr;
        }
    }
    for (DistanceJoint2D* j : joints) {
        j->rec()->joint = nullptr;
        j->rec()->impl = nullptr;
    }
}

// ------------------------------------------------------------------------------------------------
// Bodies
// ------------------------------------------------------------------------------------------------
void Impl::AddBody(BodyRec& rec) {
    rec.impl = this;
    // The index lets RemoveBody find the record without a search; it must match the record's place
    // in bodies.
    rec.index = bodies.size();
    bodies.push_back(&rec);
}

void Impl::RemoveBody(BodyRec& rec) {
    if (rec.index < bodies.size() && bodies[rec.index] == &rec) {
        // The last record fills the gap: removing A from A, B, C leaves C, B with C's index now 0.
        // The order of bodies therefore changes, and no loop over bodies may call this.
        bodies[rec.index] = bodies.back();
        bodies[rec.index]->index = rec.index;
        bodies.pop_back();
    }
    if (rec.body) {
        // Destroying a body also destroys its contacts and joints. The new epoch stops
        // ContactPoints from using contact pointers recorded earlier, and SayGoodbye clears the
        // joint and fixture pointers.
        ++epoch;
        b2world.DestroyBody(rec.body);
        rec.body = nullptr;
    }
    rec.impl = nullptr;
}

// Fills in the pose and records it as the last one synchronized. Without that, the next
// PushTransforms would take a fresh body for a teleported one.
static void PlaceBodyDef(b2BodyDef& def, const Transform& t, BodyRec& rec) {
    const Vec3 p = t.position();
    const float angle = AngleZ(t.rotation());
    def.position.Set(p.x, p.y);
    def.angle = angle;
    rec.lastPosition = def.position;
    rec.lastAngle = angle;
    rec.syncedVersion = ChainVersion(t);
    rec.scale = t.lossyScale();
}

// Makes the body from the component's settings, and does nothing if there is one already.
// Colliders are not attached here: Bind and RehomeColliders do that, and the mass is set as their
// fixtures are built.
void Impl::CreateBody(Rigidbody2D& rb) {
    BodyRec& rec = *rb.rec();
    if (rec.body) return;
    rec.rigidbody = &rb;
    rec.transform = &rb.transform();
    b2BodyDef def;
    PlaceBodyDef(def, *rec.transform, rec);
    def.type = ToB2(rb.bodyType());
    def.enabled = rb.simulated();
    def.gravityScale = rb.gravityScale();
    def.linearDamping = rb.linearDamping();
    def.angularDamping = rb.angularDamping();
    def.fixedRotation = rb.fixedRotation();
    def.linearVelocity = physics_detail::ToB2(rb.pendingVelocity_);
    def.angularVelocity = glm::radians(rb.pendingAngularVelocity_);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec);
    rec.body = b2world.CreateBody(&def);
    AddBody(rec);
}

void Impl::DestroyBody(Rigidbody2D& rb) {
    BodyRec& rec = *rb.rec();
    if (!rec.body) return;
    // Kept in the component so that a body created later goes on with the same motion. Box2D works
    // in radians, the component in degrees.
    rb.pendingVelocity_ = FromB2(rec.body->GetLinearVelocity());
    rb.pendingAngularVelocity_ = glm::degrees(rec.body->GetAngularVelocity());
    // A copy, because DestroyFixtures erases each collider from rec.colliders, and because the
    // list is needed again for the rebinding below.
    std::vector<Collider2D*> colliders = rec.colliders;
    for (Collider2D* c : colliders)
        DestroyFixtures(*c);
    // The body has to be gone before the colliders are bound again: FindOwner skips records
    // without a body, so it cannot pick this one.
    RemoveBody(rec);
    rec.moveRequested = rec.rotateRequested = false;
    // Colliders still in the simulation fall back to an ancestor's body or become static.
    for (Collider2D* c : colliders)
        if (c->rec()->active && c->gameObject().activeInHierarchy() && !c->gameObject().IsDestroying())
            Bind(*c);
}

BodyRec* Impl::FindOwner(const Collider2D& c) const {
    // Goes upward from the collider's own object, so the nearest live body wins. A Rigidbody2D
    // without a body in this world is passed over, and the search goes on to the ancestors.
    for (GameObject* o = &c.gameObject(); o; o = o->Parent())
        for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>())
            if (rb->rec()->body && rb->rec()->impl == this) return rb->rec();
    return nullptr;
}

// Attaches the collider to the nearest body above it or, if there is none, to a static body of its
// own. It can be called again whenever the owner may have changed, since it first detaches from
// the old one.
void Impl::Bind(Collider2D& c) {
    ColliderRec& rec = *c.rec();
    rec.impl = this;
    // The id is given once and kept through later binds. Pair keys and the order of events depend
    // on it.
    if (rec.id == 0) rec.id = nextColliderId++;
    DestroyFixtures(c);
    BodyRec* owner = FindOwner(c);
    if (owner) {
        // The collider now rides on a real body, so its private static one goes. DestroyFixtures
        // has already emptied it.
        if (rec.ownBody) {
            RemoveBody(*rec.ownBody);
            rec.ownBody.reset();
        }
    } else {
        if (!rec.ownBody) {
            rec.ownBody = std::make_unique<BodyRec>();
            BodyRec& own = *rec.ownBody;
            own.transform = &c.transform();
            b2BodyDef def;
            PlaceBodyDef(def, *own.transform, own);
            def.type = b2_staticBody;
            def.userData.pointer = reinterpret_cast<std::uintptr_t>(&own);
            own.body = b2world.CreateBody(&def);
            AddBody(own);
        }
        owner = rec.ownBody.get();
    }
    // Set before BuildFixtures, which returns at once when there is no owner.
    rec.owner = owner;
    owner->colliders.push_back(&c);
    BuildFixtures(c);
}

// Takes the collider out of Box2D but sends no exit events; EndPairsOf does that.
void Impl::Unbind(Collider2D& c) {
    ColliderRec& rec = *c.rec();
    DestroyFixtures(c);
    if (rec.ownBody) {
        RemoveBody(*rec.ownBody);
        rec.ownBody.reset();
    }
}

// Detaches the collider from its owner as well as destroying its fixtures. Since it erases from
// owner->colliders, a loop over that list has to run on a copy.
void Impl::DestroyFixtures(Collider2D& c) {
    ColliderRec& rec = *c.rec();
    if (rec.owner) {
        ++epoch;
        for (b2Fixture* f : rec.fixtures)
            if (rec.owner->body) rec.owner->body->DestroyFixture(f);
        std::erase(rec.owner->colliders, &c);
        BodyRec* owner = rec.owner;
        rec.owner = nullptr;
        // Removing a fixture makes Box2D recompute the mass from density, which would replace a
        // mass set by hand, so it is applied again.
        if (owner->rigidbody) ApplyMass(*owner);
    }
    rec.fixtures.clear();
}

// Replaces the collider's fixtures with ones built from its present shape and transform. A shape
// that is refused leaves the collider bound to its owner but without fixtures.
void Impl::BuildFixtures(Collider2D& c) {
    ColliderRec& rec = *c.rec();
    BodyRec* owner = rec.owner;
    if (!owner || !owner->body) return;
    ++epoch;
    for (b2Fixture* f : rec.fixtures)
        owner->body->DestroyFixture(f);
    rec.fixtures.clear();

    ShapeBuilder shape;
    if (!c.BuildShape(shape)) return;

    // Collider space -> body frame (position and angle of the body's transform; scale included).
    const Transform& bt = *owner->transform;
    const Vec3 bp = bt.position();
    const float ba = AngleZ(bt.rotation());
    // The body's frame without scale, tilt or z, as Box2D knows it. Scale therefore ends up in the
    // mapped points: with the body at (10, 0) and scale 2 on the same object, local (1, 0) is
    // world (12, 0) and becomes (2, 0) in the body.
    const Mat4 frame =
        glm::translate(Mat4(1.f), Vec3(bp.x, bp.y, 0)) * glm::mat4_cast(glm::angleAxis(ba, Vec3(0, 0, 1)));
    const Mat4 m = glm::inverse(frame) * c.transform().localToWorld();
    auto map = [&](const Vec2& p) {
        const Vec4 r = m * Vec4(p.x, p.y, 0, 1);
        return b2Vec2(r.x, r.y);
    };
    // Recorded before the checks below, so that PushTransforms does not retry a refused shape, and
    // log it again, on each step.
    rec.relativeVersion = RelativeVersion(c.transform(), bt);
    owner->scale = bt.lossyScale();

    b2FixtureDef def;
    def.friction = c.friction();
    def.restitution = c.bounciness();
    def.density = c.density();
    def.isSensor = c.isTrigger();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec);
    auto fail = [&](const char* why) {
        Log::Error("Collider2D on '" + c.gameObject().Path() + "': " + why + "; it takes no part in physics");
    };

    switch (shape.kind) {
        case ShapeBuilder::Kind::Circle: {
            // The column lengths are the scale along the two axes. Box2D has no ellipse, so the
            // larger one counts: radius 0.5 under scale (2, 3) becomes 1.5.
            const float sx = glm::length(Vec2(m[0][0], m[0][1]));
            const float sy = glm::length(Vec2(m[1][0], m[1][1]));
            b2CircleShape circle;
            circle.m_p = map(shape.center);
            circle.m_radius = shape.radius * std::max(sx, sy);
            // Written as a negated comparison so that a NaN radius fails too; isfinite catches
            // infinity.
            if (!(circle.m_radius > b2_linearSlop) || !std::isfinite(circle.m_radius))
                return fail("the radius is too small");
            // CreateFixture clones the shape, so a local variable is enough.
            def.shape = &circle;
            rec.fixtures.push_back(owner->body->CreateFixture(&def));
            break;
        }
        case ShapeBuilder::Kind::Polygon: {
            std::vector<Vec2> pts;
            for (const Vec2& p : shape.points) {
                const b2Vec2 q = map(p);
                pts.emplace_back(q.x, q.y);
            }
            // Taken after mapping, because a negative scale mirrors the points and reverses their
            // winding; the hull is counter-clockwise again. Concave outlines are filled out to
            // their hull.
            std::vector<Vec2> hull = Hull(pts);
            if (hull.size() < 3) return fail("the shape has no area");
            if (hull.size() > b2_maxPolygonVertices) return fail("a polygon has at most 8 corners");
            float area = 0;
            // A fan of triangles from the first corner. The sum is twice the area: a unit square
            // gives 1 + 1 = 2.
            for (std::size_t i = 1; i + 1 < hull.size(); ++i)
                area += Cross(hull[0], hull[i], hull[i + 1]);
            if (area < 4 * b2_linearSlop * b2_linearSlop) return fail("the shape is too thin");
            b2Vec2 v[b2_maxPolygonVertices];
            for (std::size_t i = 0; i < hull.size(); ++i)
                v[i].Set(hull[i].x, hull[i].y);
            b2PolygonShape poly;
            poly.Set(v, static_cast<int32>(hull.size()));
            def.shape = &poly;
            rec.fixtures.push_back(owner->body->CreateFixture(&def));
            break;
        }
        case ShapeBuilder::Kind::Edges: {
            if (shape.points.size() < 2) return fail("an edge needs two points");
            std::vector<b2Vec2> pts;
            for (const Vec2& p : shape.points)
                pts.push_back(map(p));
            // One fixture per segment, so n points give at most n - 1. The line is left open: the
            // last point is not joined to the first.
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                // Segments too short for Box2D are left out. Three points of which the first two
                // coincide still give one fixture.
                if (b2Distance(pts[i], pts[i + 1]) <= b2_linearSlop) continue;
                b2EdgeShape edge;
                edge.SetTwoSided(pts[i], pts[i + 1]);
                def.shape = &edge;
                rec.fixtures.push_back(owner->body->CreateFixture(&def));
            }
            if (rec.fixtures.empty()) return fail("the edge points coincide");
            break;
        }
        case ShapeBuilder::Kind::None:
            return;
    }
    if (owner->rigidbody) ApplyMass(*owner);
}

void Impl::RehomeColliders(GameObject& root) {
    for (Collider2D* c : root.GetComponentsInChildren<Collider2D>()) {
        ColliderRec& rec = *c->rec();
        if (rec.impl != this || !rec.active) continue;
        // Binds again when the nearest live body is no longer the recorded owner, for instance
        // after a body appeared or went away above the collider.
        if (FindOwner(*c) != rec.owner || (rec.ownBody && rec.owner != rec.ownBody.get())) Bind(*c);
    }
}

// Sets the mass of a dynamic body; the other types have none. It must run after each change of
// fixtures, because Box2D then recomputes the mass from their density.
void Impl::ApplyMass(BodyRec& rec) {
    Rigidbody2D* rb = rec.rigidbody;
    if (!rb || !rec.body || rec.body->GetType() != b2_dynamicBody) return;
    // Gives mass, centre and inertia from the fixtures. With auto mass that is the result;
    // otherwise the centre is kept and the rest is rescaled below.
    rec.body->ResetMassData();
    if (rb->useAutoMass()) return;
    b2MassData md;
    rec.body->GetMassData(&md);
    const float target = std::max(rb->mass_, 1e-4f);
    // Box2D gives the inertia about the body's origin, so the share due to the centre's offset is
    // taken off, the rest scaled with the mass, and the share for the new mass added. Mass 2,
    // centre (1, 0) and inertia 3 leave 1; for a target of 4 that becomes 2, plus 4 makes 6. Zero
    // mass skips the division.
    const float c2 = b2Dot(md.center, md.center);
    const float centralI = md.mass > 0 ? (md.I - md.mass * c2) * (target / md.mass) : 0.f;
    md.I = centralI + target * c2;
    md.mass = target;
    rec.body->SetMassData(&md);
}

// Makes Box2D ask ShouldCollide again for these fixtures. It keeps earlier answers for existing
// contacts, so a changed layer or mask needs this.
void Impl::Refilter(Collider2D& c) {
    for (b2Fixture* f : c.rec()->fixtures)
        f->Refilter();
}

// ------------------------------------------------------------------------------------------------
// Joints
// ------------------------------------------------------------------------------------------------
void Impl::RefreshJoints() {
    // Retries joints that are still waiting for a body, or lost theirs when a body was destroyed.
    for (DistanceJoint2D* j : std::vector<DistanceJoint2D*>(joints))
        if (!j->rec()->joint) CreateJoint(*j);
}

void Impl::CreateJoint(DistanceJoint2D& j) {
    JointRec& rec = *j.rec();
    if (rec.joint) return;
    Rigidbody2D* own = j.attachedRigidbody();
    // Not an error: the joint waits, and RefreshJoints tries again before the next step.
    if (!own || !own->rec()->body || own->rec()->impl != this) return;
    b2Body* a = own->rec()->body;
    b2Body* b = anchorBody;
    Rigidbody2D* other = j.connectedBody();
    if (other) {
        if (!other->rec()->body || other->rec()->impl != this) return;  // joins once that body exists
        b = other->rec()->body;
    }
    if (a == b) {
        Log::Error("DistanceJoint2D on '" + j.gameObject().Path() + "' is connected to its own body");
        return;
    }
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = physics_detail::ToB2(j.anchor());
    def.localAnchorB = physics_detail::ToB2(j.connectedAnchor());
    const b2Vec2 wa = a->GetWorldPoint(def.localAnchorA);
    const b2Vec2 wb = b->GetWorldPoint(def.localAnchorB);
    // Measured from the present poses and written back to the component each time the joint is
    // created, so a rebuilt joint takes the distance of that moment.
    if (j.autoConfigureDistance()) j.distance_ = b2Distance(wa, wb);
    const float d = std::max(j.distance_, b2_linearSlop);
    def.length = d;
    // With d = 3 the joint is a rod held at 3, or, with maxDistanceOnly, a rope that is slack from
    // 0 to 3. Zero stiffness means no spring acts in between.
    def.maxLength = d;
    def.minLength = j.maxDistanceOnly() ? 0.f : d;
    def.stiffness = 0;
    def.damping = 0;
    def.collideConnected = j.enableCollision();
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rec);
    rec.joint = b2world.CreateJoint(&def);
    rec.impl = this;
    // Box2D does not wake bodies when a joint is created, so sleeping ones would ignore it.
    a->SetAwake(true);
    b->SetAwake(true);
}

void Impl::DestroyJoint(DistanceJoint2D& j) {
    JointRec& rec = *j.rec();
    if (!rec.joint) return;
    rec.joint->GetBodyA()->SetAwake(true);
    rec.joint->GetBodyB()->SetAwake(true);
    b2world.DestroyJoint(rec.joint);
    // Box2D calls SayGoodbye just for joints that go with a body, so the pointer is cleared here.
    // The component stays in joints, and while it does RefreshJoints will build the joint again.
    rec.joint = nullptr;
}

void Impl::SayGoodbye(b2Joint* joint) {
    // A body went away and took its joints with it; they are rebuilt when both bodies exist again.
    if (auto* rec = reinterpret_cast<JointRec*>(joint->GetUserData().pointer)) rec->joint = nullptr;
}

void Impl::SayGoodbye(b2Fixture* fixture) {
    // Reached when a body is destroyed with fixtures still on it; the record must not keep their
    // pointers.
    if (ColliderRec* rec = RecOf(fixture)) std::erase(rec->fixtures, fixture);
}

// ------------------------------------------------------------------------------------------------
// Stepping
// ------------------------------------------------------------------------------------------------
void Impl::PushTransforms() {
    for (BodyRec* rec : bodies) {
        if (!rec->body || !rec->transform) continue;
        const Transform& t = *rec->transform;
        const std::uint64_t v = ChainVersion(t);
        if (v != rec->syncedVersion) {
            // The game moved the object: a teleport, for every body type.
            rec->syncedVersion = v;
            const Vec3 p = t.position();
            const float angle = AngleZ(t.rotation());
            const b2Vec2 pos(p.x, p.y);
            // A new version does not have to mean a new pose: z or the scale may have changed.
            // Comparing the pose avoids waking a body for nothing.
            if (pos != rec->body->GetPosition() || angle != rec->body->GetAngle()) {
                rec->body->SetTransform(pos, angle);
                if (rec->body->GetType() != b2_staticBody) {
                    rec->body->SetAwake(true);
                } else {
                    // Static bodies do not wake, so their neighbours are woken instead. Otherwise
                    // a box asleep on a platform would hang in the air after the platform was
                    // moved away.
                    for (b2ContactEdge* ce = rec->body->GetContactList(); ce; ce = ce->next)
                        ce->other->SetAwake(true);
                }
            }
            // Keeps WriteBack from taking the teleport for motion made by the simulation.
            rec->lastPosition = pos;
            rec->lastAngle = angle;
            const Vec3 s = t.lossyScale();
            if (s != rec->scale) {
                // Scale is baked into the fixtures' points, so a new scale means new fixtures.
                for (Collider2D* c : std::vector<Collider2D*>(rec->colliders))
                    BuildFixtures(*c);
                rec->scale = s;
            }
        }
        for (Collider2D* c : rec->colliders) {
            // A collider on the body's own object cannot move relative to it.
            if (&c->transform() == rec->transform) continue;
            if (RelativeVersion(c->transform(), t) != c->rec()->relativeVersion) BuildFixtures(*c);
        }
    }
    // Comes last so that a joint that measures its own length sees the poses just pushed.
    RefreshJoints();
}

// Runs one step from start to end; dt must not be zero, since move requests divide by it.
void Impl::StepWorld(float dt) {
    PushTransforms();

    // Move requests become the velocity of this one step.
    struct Saved {
        BodyRec* rec;
        b2Vec2 v;
        float w;
    };
    std::vector<Saved> saved;
    for (BodyRec* rec : bodies) {
        if (!rec->body || !(rec->moveRequested || rec->rotateRequested)) continue;
        b2Body* body = rec->body;
        if (body->GetType() == b2_staticBody || !body->IsEnabled()) {
            rec->moveRequested = rec->rotateRequested = false;
            continue;
        }
        saved.push_back({rec, body->GetLinearVelocity(), body->GetAngularVelocity()});
        // The velocity that covers the distance in one step: from x = 1 to 1.5 with dt = 0.02 it
        // is 25 m/s.
        if (rec->moveRequested) body->SetLinearVelocity((1.f / dt) * (rec->moveTarget - body->GetPosition()));
        if (rec->rotateRequested) {
            float delta = rec->rotateTarget - body->GetAngle();
            // Takes the shorter way round: from 10 to 350 degrees the difference of 340 becomes
            // -20.
            delta = std::remainder(delta, 2.f * b2_pi);
            body->SetAngularVelocity(delta / dt);
        }
        body->SetAwake(true);
    }

    // BeginContact fills this list during the step, and CollectPairs reads it afterwards.
    beginVelocities.clear();
    stepping = true;
    b2world.Step(dt, velocityIterations, positionIterations);
    stepping = false;

    for (const Saved& s : saved) {
        BodyRec& rec = *s.rec;
        if (!rec.body) continue;
        if (rec.body->GetType() == b2_kinematicBody) {
            // Land exactly on the target (the integration is off by rounding only).
            const b2Vec2 p = rec.moveRequested ? rec.moveTarget : rec.body->GetPosition();
            // Adds the remaining difference to the current angle instead of setting the target
            // itself, so no full turn slips in. For a target of 350 degrees, a body at -10 stays
            // at -10.
            const float a = rec.rotateRequested
                                ? rec.body->GetAngle() +
                                      std::remainder(rec.rotateTarget - rec.body->GetAngle(), 2.f * b2_pi)
                                : rec.body->GetAngle();
            rec.body->SetTransform(p, a);
        }
        // The request counted for one step, so the earlier velocity comes back. On a dynamic body
        // this also replaces what contacts did to its velocity in the step.
        rec.body->SetLinearVelocity(s.v);
        rec.body->SetAngularVelocity(s.w);
        rec.moveRequested = rec.rotateRequested = false;
    }

    // The transforms are written first, so that callbacks see the poses that belong to the
    // contacts they are told about.
    WriteBack();
    CollectPairs();
    Dispatch(events);
}

void Impl::WriteBack() {
    for (BodyRec* rec : bodies) {
        b2Body* body = rec->body;
        if (!body || !rec->rigidbody || body->GetType() == b2_staticBody) continue;
        const b2Vec2 p = body->GetPosition();
        const float a = body->GetAngle();
        // An exact comparison: a body that did not move leaves its transform, and so its version,
        // untouched.
        if (p == rec->lastPosition && a == rec->lastAngle) continue;
        Transform& t = *rec->transform;
        if (p != rec->lastPosition) {
            const Vec3 old = t.position();
            t.SetPosition(Vec3(p.x, p.y, old.z));
        }
        // Turns by the change of angle alone, about world z and on top of the present rotation,
        // which keeps any tilt. From 0.1 to 0.3 radians the transform turns by 0.2.
        if (a != rec->lastAngle)
            t.SetRotation(glm::angleAxis(a - rec->lastAngle, Vec3(0, 0, 1)) * t.rotation());
        rec->lastPosition = p;
        rec->lastAngle = a;
        // Read after the writes, so that the next PushTransforms does not take them for a teleport
        // by the game.
        rec->syncedVersion = ChainVersion(t);
    }
}

// ------------------------------------------------------------------------------------------------
// Contacts
// ------------------------------------------------------------------------------------------------
bool Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const ColliderRec* ra = RecOf(fa);
    const ColliderRec* rb = RecOf(fb);
    if (!ra || !rb) return false;
    const int la = ra->collider->gameObject().layer();
    const int lb = rb->collider->gameObject().layer();
    // Layers 3 and 5 look at bit 5 of row 3. Just one row is read and either fixture may come
    // first, so the mask has to be symmetric. Layer numbers wrap at 32.
    return (collideMask[la & 31] >> (lb & 31)) & 1u;
}

ColliderRec* Impl::Rec(const Collider2D& c) {
    return c.rec();
}

// Velocity of the owner's centre of mass, without the part that spin adds at the contact; zero
// when there is no body.
static b2Vec2 BodyVelocity(const Collider2D& c) {
    const BodyRec* owner = Impl::Rec(c)->owner;
    return owner && owner->body ? owner->body->GetLinearVelocity() : b2Vec2(0, 0);
}

void Impl::BeginContact(b2Contact* contact) {
    if (!stepping) return;
    ColliderRec* ra = RecOf(contact->GetFixtureA());
    ColliderRec* rb = RecOf(contact->GetFixtureB());
    if (!ra || !rb) return;
    // Velocities before the solver answers the contact: what an impact callback wants to see.
    Collider2D* a = ra->id < rb->id ? ra->collider : rb->collider;
    Collider2D* b = ra->id < rb->id ? rb->collider : ra->collider;
    beginVelocities.push_back({PairKey(ra->id, rb->id), BodyVelocity(*b) - BodyVelocity(*a)});
}

// Folds the contacts of two colliders into one pair and at most one change of state per step,
// however many fixtures touch. New pairs enter, known ones stay, and the stamp marks them as seen.
void Impl::Touch(Collider2D& x, Collider2D& y, bool manual, b2Contact* contact) {
    Collider2D& a = x.rec()->id < y.rec()->id ? x : y;
    Collider2D& b = &a == &x ? y : x;
    const bool trigger = a.isTrigger() || b.isTrigger();
    const std::uint64_t key = PairKey(a.rec()->id, b.rec()->id);
    auto [it, inserted] = pairs.try_emplace(key);
    Pair& p = it->second;
    auto event = [&](Phase phase, bool asTrigger) {
        // Holds until SortByPair reorders the events; Touch is not called after that in a step.
        p.eventIndex = events.size();
        events.push_back({&a,
                          &b,
                          a.rec()->generation,
                          b.rec()->generation,
                          asTrigger,
                          manual,
                          phase,
                          {0, 0},
                          false,
                          contact,
                          epoch,
                          false});
    };
    // Another fixture of the two has already reported the pair in this step. Marking the event
    // makes ContactPoints gather the points of all their contacts instead of one.
    if (!inserted && p.stamp == stamp) {
        if (p.eventIndex < events.size()) events[p.eventIndex].multi = true;  // another fixture of the pair
        return;
    }
    if (inserted) {
        p.a = &a;
        p.b = &b;
        p.trigger = trigger;
        // Lets EndPairsOf return at once for a collider that touches nothing. Each erased pair
        // must lower both counts again.
        ++a.rec()->pairCount;
        ++b.rec()->pairCount;
        event(Phase::Enter, trigger);
    } else if (p.trigger != trigger) {
        // A solid collider that became a trigger while touching first ends its collision, then
        // enters as a trigger, so receivers see matching enters and exits for each kind.
        event(Phase::Exit, p.trigger);
        event(Phase::Enter, trigger);
        p.trigger = trigger;
    } else {
        event(Phase::Stay, trigger);
    }
    p.manual = manual;
    p.stamp = stamp;
}

// Events go out in the order of their pair's key (the two colliders' ids, given in the order the
// colliders first entered the simulation), whatever order Box2D's contact list or the pair map
// held them in, so that runs with the same inputs call the same callbacks in the same order. A
// pair's own events (an exit before an enter when it turned into a trigger) keep their order.
void Impl::SortByPair(std::vector<ContactEvent>& list) {
    std::stable_sort(list.begin(), list.end(), [](const ContactEvent& x, const ContactEvent& y) {
        return PairKey(x.a->rec()->id, x.b->rec()->id) < PairKey(y.a->rec()->id, y.b->rec()->id);
    });
}

// Rebuilds the list of events by comparing what touches now with the pairs kept from earlier
// steps.
void Impl::CollectPairs() {
    events.clear();
    ++stamp;
    for (b2Contact* c = b2world.GetContactList(); c; c = c->GetNext()) {
        // Box2D also lists contacts whose bounding boxes overlap without the shapes touching.
        if (!c->IsTouching()) continue;
        ColliderRec* ra = RecOf(c->GetFixtureA());
        ColliderRec* rb = RecOf(c->GetFixtureB());
        if (ra && rb) Touch(*ra->collider, *rb->collider, false, c);
    }
    // Runs after the Box2D contacts, so that pairs already found there are skipped, and before the
    // sweep below, which would end the pairs it has yet to stamp.
    FindKinematicOverlaps();
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& p = it->second;
        if (p.stamp == stamp) {
            ++it;
            continue;
        }
        // Not stamped in this step, so the two have parted. The velocity is taken now, before any
        // callback can change it.
        events.push_back({p.a, p.b, p.a->rec()->generation, p.b->rec()->generation, p.trigger, p.manual,
                          Phase::Exit, BodyVelocity(*p.b) - BodyVelocity(*p.a), true});
        --p.a->rec()->pairCount;
        --p.b->rec()->pairCount;
        it = pairs.erase(it);
    }
    SortByPair(events);
    if (!beginVelocities.empty())
        for (ContactEvent& e : events) {
            // Overlaps found by hand have no BeginContact and so no recorded velocity;
            // MakeCollision uses the current one for them.
            if (e.phase != Phase::Enter || e.manual) continue;
            const std::uint64_t key = PairKey(e.a->rec()->id, e.b->rec()->id);
            // Several fixtures may have recorded the same pair; the first one counts.
            for (const BeginVelocity& bv : beginVelocities)
                if (bv.key == key) {
                    e.relativeVelocityAB = bv.relativeVelocityAB;
                    e.haveVelocity = true;
                    break;
                }
        }
}

// Box2D makes no contact unless one body is dynamic. Kinematic bodies with full kinematic
// contacts still need to notice kinematic and static colliders: test those overlaps here.
void Impl::FindKinematicOverlaps() {
    struct Query final : b2QueryCallback {
        Impl* m;
        b2Fixture* self;
        int32 child;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* ob = other->GetBody();
            b2Body* sb = self->GetBody();
            // Contacts with dynamic bodies come from Box2D itself.
            if (ob == sb || ob->GetType() == b2_dynamicBody) return true;
            if (!m->ShouldCollide(self, other)) return true;
            const ColliderRec* so = RecOf(self);
            const ColliderRec* oo = RecOf(other);
            const std::uint64_t key = PairKey(so->id, oo->id);
            // Already reported in this step, through another fixture or from the other side when
            // both bodies are kinematic with full contacts. Returning true goes on with the query.
            if (auto it = m->pairs.find(key); it != m->pairs.end() && it->second.stamp == m->stamp)
                return true;
            for (int32 oc = 0; oc < other->GetShape()->GetChildCount(); ++oc) {
                // The query matches against enlarged boxes, so the tight ones are compared before
                // the costlier shape test.
                if (!b2TestOverlap(self->GetAABB(child), other->GetAABB(oc))) continue;
                if (b2TestOverlap(self->GetShape(), child, other->GetShape(), oc, sb->GetTransform(),
                                  ob->GetTransform())) {
                    m->Touch(*so->collider, *oo->collider, true, nullptr);
                    break;
                }
            }
            return true;
        }
    } q;
    q.m = this;
    for (BodyRec* rec : bodies) {
        Rigidbody2D* rb = rec->rigidbody;
        // A disabled body has no entries in the broad phase, so GetAABB would have nothing to read
        // for its fixtures.
        if (!rb || !rec->body || !rec->body->IsEnabled() || rec->body->GetType() != b2_kinematicBody ||
            !rb->useFullKinematicContacts())
            continue;
        for (Collider2D* c : rec->colliders)
            for (b2Fixture* f : c->rec()->fixtures)
                for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    q.self = f;
                    q.child = i;
                    b2world.QueryAABB(&q, f->GetAABB(i));
                }
    }
}

// Ends the pairs of a collider that is leaving and sends the exits right away instead of after the
// next step. If its owner has already been cleared, BodyVelocity counts the collider as at rest.
void Impl::EndPairsOf(Collider2D& c) {
    if (c.rec()->pairCount == 0) return;
    // A list of its own, because this can run inside a callback while other events are being sent.
    std::vector<ContactEvent> exits;
    for (auto it = pairs.begin(); it != pairs.end();) {
        Pair& p = it->second;
        if (p.a != &c && p.b != &c) {
            ++it;
            continue;
        }
        exits.push_back({p.a, p.b, p.a->rec()->generation, p.b->rec()->generation, p.trigger, p.manual,
                         Phase::Exit, BodyVelocity(*p.b) - BodyVelocity(*p.a), true});
        --p.a->rec()->pairCount;
        --p.b->rec()->pairCount;
        // Pairs are erased before anything is dispatched, so a callback that comes back here
        // cannot end the same pair twice.
        it = pairs.erase(it);
    }
    SortByPair(exits);
    // The leaving collider's own generation already moved on; its exits still go out.
    for (ContactEvent& e : exits) {
        if (e.a == &c) e.genA = ~0u;
        if (e.b == &c) e.genB = ~0u;
    }
    Dispatch(exits);
}

void Impl::Dispatch(std::vector<ContactEvent>& list) {
    if (list.empty()) return;
    std::vector<ContactEvent> local;
    local.swap(list);  // callbacks may step into physics again (disable colliders, ...)
    // The depth gives each nested dispatch its own Collision2D in MakeCollision.
    ++dispatchDepth;
    for (const ContactEvent& e : local)
        DispatchOne(e);
    --dispatchDepth;
    // The buffer goes back only if no callback has filled the list in the meantime.
    if (&list == &events && list.empty()) {
        local.clear();
        list.swap(local);  // keep the capacity for the next step
    }
}

namespace {
// Still the same collider in the same stint in the simulation as when the event was recorded
// (~0: it is leaving now, and this is its exit).
bool Current(const Collider2D* c, std::uint32_t gen) {
    // With a recorded generation of 4, a collider that has since moved on to 5 no longer gets the
    // event.
    return c->IsAlive() && (gen == ~0u || Impl::Rec(*c)->generation == gen);
}

// Calls the components on the collider's object, then those on its body's object if that is
// another one.
template <class F>
void ToReceivers(Collider2D& self, const std::uint32_t genSelf, Collider2D& other, std::uint32_t genOther,
                 F&& call) {
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0])
        objects[1] = &rb->gameObject();
    for (GameObject* o : objects) {
        if (!o) continue;
        const auto& comps = o->components();
        // Goes by index and reads the size each time, because a callback may add components and
        // move the list's storage.
        for (std::size_t i = 0; i < comps.size(); ++i) {
            // Checked before each call: the one before may have disabled or destroyed either
            // collider, and then the remaining receivers, on the body's object too, are left out.
            if (!Current(&self, genSelf) || !Current(&other, genOther) || !o->IsAlive()) return;
            Component* c = comps[i].get();
            if (c->IsAlive()) call(*c);
        }
    }
}
}  // namespace

// Fills in the event as one side sees it. The object is reused by the next call at the same depth,
// so a receiver that wants to keep it has to copy it.
const Collision2D& Impl::MakeCollision(const ContactEvent& e, bool forA) {
    // Depth 1 uses slot 0. A dispatch started inside a callback uses the next slot and leaves the
    // outer receiver's collision alone; the slots are held by pointer, so growing the list does
    // not move them.
    const std::size_t depth = static_cast<std::size_t>(std::max(dispatchDepth, 1)) - 1;
    while (scratch.size() <= depth)
        scratch.push_back(std::make_unique<Collision2D>());
    Collision2D& col = *scratch[depth];
    Collider2D& self = forA ? *e.a : *e.b;
    Collider2D& other = forA ? *e.b : *e.a;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.gameObject = &other.gameObject();
    col.otherCollider = &self;
    col.otherRigidbody = self.attachedRigidbody();
    const b2Vec2 relAB = e.haveVelocity ? e.relativeVelocityAB : BodyVelocity(*e.b) - BodyVelocity(*e.a);
    // Velocity of the other collider as seen from the receiver. If a moves right at 3 towards a
    // resting b, a gets (-3, 0) and b gets (3, 0).
    col.relativeVelocity = forA ? FromB2(relAB) : -FromB2(relAB);
    col.contacts.clear();
    if (e.phase != Phase::Exit) {
        ContactPoints(e, col.contacts);
        // Normals come out pointing from a to b; the receiver wants them pointing at itself.
        if (forA)
            for (ContactPoint2D& p : col.contacts)
                p.normal = -p.normal;
    }
    return col;
}

namespace {
// A manifold for two shapes (Box2D's collide functions, with the argument order they want).
bool Collide(b2Manifold& m, const b2Shape* sa, int32 ca, const b2Transform& xa, const b2Shape* sb, int32 cb,
             const b2Transform& xb, bool& swapped) {
    swapped = false;
    // Declared out here because sa and sb may point to them until the end of the function.
    b2EdgeShape ea, eb;
    if (sa->GetType() == b2Shape::e_chain) {
        static_cast<const b2ChainShape*>(sa)->GetChildEdge(&ea, ca);
        sa = &ea;
    }
    if (sb->GetType() == b2Shape::e_chain) {
        static_cast<const b2ChainShape*>(sb)->GetChildEdge(&eb, cb);
        sb = &eb;
    }
    const auto ta = sa->GetType(), tb = sb->GetType();
    auto circle = [](const b2Shape* s) { return static_cast<const b2CircleShape*>(s); };
    auto poly = [](const b2Shape* s) { return static_cast<const b2PolygonShape*>(s); };
    auto edge = [](const b2Shape* s) { return static_cast<const b2EdgeShape*>(s); };
    if (ta == b2Shape::e_circle && tb == b2Shape::e_circle) {
        b2CollideCircles(&m, circle(sa), xa, circle(sb), xb);
    } else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle) {
        b2CollidePolygonAndCircle(&m, poly(sa), xa, circle(sb), xb);
    } else if (ta == b2Shape::e_circle && tb == b2Shape::e_polygon) {
        b2CollidePolygonAndCircle(&m, poly(sb), xb, circle(sa), xa);
        // Box2D wants the polygon first, so in this manifold A is the second shape. The caller
        // must then swap transforms and radii and flip the normal.
        swapped = true;
    } else if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon) {
        b2CollidePolygons(&m, poly(sa), xa, poly(sb), xb);
    } else if (ta == b2Shape::e_edge && tb == b2Shape::e_circle) {
        b2CollideEdgeAndCircle(&m, edge(sa), xa, circle(sb), xb);
    } else if (ta == b2Shape::e_circle && tb == b2Shape::e_edge) {
        b2CollideEdgeAndCircle(&m, edge(sb), xb, circle(sa), xa);
        swapped = true;
    } else if (ta == b2Shape::e_edge && tb == b2Shape::e_polygon) {
        b2CollideEdgeAndPolygon(&m, edge(sa), xa, poly(sb), xb);
    } else if (ta == b2Shape::e_polygon && tb == b2Shape::e_edge) {
        b2CollideEdgeAndPolygon(&m, edge(sb), xb, poly(sa), xa);
        swapped = true;
    } else {
        // Two edges have no collide function and give no points.
        m.pointCount = 0;
    }
    return m.pointCount > 0;
}

void AppendManifold(const b2Manifold& m, const b2Transform& xa, float ra, const b2Transform& xb, float rb,
                    bool flip, std::vector<ContactPoint2D>& out) {
    b2WorldManifold wm;
    wm.Initialize(&m, xa, ra, xb, rb);
    for (int32 i = 0; i < m.pointCount; ++i) {
        ContactPoint2D p;
        p.point = FromB2(wm.points[i]);
        // Box2D's normal points from the manifold's A to its B. Flipping is for manifolds whose A
        // belongs to collider b, so that what goes out points from a to b.
        p.normal = flip ? -FromB2(wm.normal) : FromB2(wm.normal);
        p.separation = wm.separations[i];
        out.push_back(p);
    }
}
}  // namespace

// Appends the points with normals from a to b, from the recorded contact, from a search of the
// live contacts, or by computing manifolds for overlaps Box2D does not track.
void Impl::ContactPoints(const ContactEvent& e, std::vector<ContactPoint2D>& out) {
    ColliderRec& ra = *e.a->rec();
    ColliderRec& rb = *e.b->rec();
    auto fromContact = [&](b2Contact* c, bool aFirst) {
        const b2Manifold* m = c->GetManifold();
        if (m->pointCount == 0) return;
        AppendManifold(*m, c->GetFixtureA()->GetBody()->GetTransform(),
                       c->GetFixtureA()->GetShape()->m_radius, c->GetFixtureB()->GetBody()->GetTransform(),
                       c->GetFixtureB()->GetShape()->m_radius, !aFirst, out);
    };
    // The kept pointer may be followed only while epoch is unchanged, meaning no fixture or body
    // has been destroyed since. With several touching fixtures it would give just one contact's
    // points.
    if (!e.manual && e.contact && !e.multi && e.epoch == epoch) {
        fromContact(e.contact, RecOf(e.contact->GetFixtureA()) == &ra);
        return;
    }
    if (!e.manual) {
        for (b2Fixture* fa : ra.fixtures)
            for (b2ContactEdge* ce = fa->GetBody()->GetContactList(); ce; ce = ce->next) {
                b2Contact* c = ce->contact;
                if (!c->IsTouching()) continue;
                const bool aFirst = c->GetFixtureA() == fa;
                // The list belongs to the body, so it also holds contacts of its other fixtures.
                if (!aFirst && c->GetFixtureB() != fa) continue;
                b2Fixture* fb = aFirst ? c->GetFixtureB() : c->GetFixtureA();
                if (RecOf(fb) != &rb) continue;
                fromContact(c, aFirst);
            }
        return;
    }
    // Box2D holds no contact for these pairs, so each combination of fixtures and children gets
    // its own manifold.
    for (b2Fixture* fa : ra.fixtures)
        for (b2Fixture* fb : rb.fixtures)
            for (int32 i = 0; i < fa->GetShape()->GetChildCount(); ++i)
                for (int32 j = 0; j < fb->GetShape()->GetChildCount(); ++j) {
                    b2Manifold m;
                    bool swapped = false;
                    const b2Transform& xa = fa->GetBody()->GetTransform();
                    const b2Transform& xb = fb->GetBody()->GetTransform();
                    if (!Collide(m, fa->GetShape(), i, xa, fb->GetShape(), j, xb, swapped)) continue;
                    if (swapped)
                        AppendManifold(m, xb, fb->GetShape()->m_radius, xa, fa->GetShape()->m_radius, true,
                                       out);
                    else
                        AppendManifold(m, xa, fa->GetShape()->m_radius, xb, fb->GetShape()->m_radius, false,
                                       out);
                }
}

// Tells collider a's receivers first, then b's, each with the other collider as the one touched.
void Impl::DispatchOne(const ContactEvent& e) {
    if (!Current(e.a, e.genA) || !Current(e.b, e.genB)) return;
    for (int side = 0; side < 2; ++side) {
        const bool forA = side == 0;
        Collider2D& self = forA ? *e.a : *e.b;
        Collider2D& other = forA ? *e.b : *e.a;
        const std::uint32_t gs = forA ? e.genA : e.genB;
        const std::uint32_t go = forA ? e.genB : e.genA;
        // Checked again for each side: a's callbacks may have taken either collider out of the
        // simulation, and then b's side hears nothing.
        if (!Current(&self, gs) || !Current(&other, go)) return;
        if (e.trigger) {
            ToReceivers(self, gs, other, go, [&](Component& c) {
                switch (e.phase) {
                    case Phase::Enter:
                        c.OnTriggerEnter2D(other);
                        break;
                    case Phase::Stay:
                        c.OnTriggerStay2D(other);
                        break;
                    case Phase::Exit:
                        c.OnTriggerExit2D(other);
                        break;
                }
            });
        } else {
            // Built separately for each side and after a's callbacks have run, so b gets the
            // contact points as they are at that moment.
            const Collision2D& col = MakeCollision(e, forA);
            ToReceivers(self, gs, other, go, [&](Component& c) {
                switch (e.phase) {
                    case Phase::Enter:
                        c.OnCollisionEnter2D(col);
                        break;
                    case Phase::Stay:
                        c.OnCollisionStay2D(col);
                        break;
                    case Phase::Exit:
                        c.OnCollisionExit2D(col);
                        break;
                }
            });
        }
    }
}

}  // namespace engine::physics_detail
