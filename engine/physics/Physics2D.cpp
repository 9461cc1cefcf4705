/*
 * Runs one World's 2D simulation on Box2D and answers point and ray queries about it. The static
 * calls find the current world's system through Current and forward to its member calls, giving a
 * default or empty result when there is no world. State sits in one Impl: the Box2D world, the
 * body list, the layer masks and the stepping flags. Queries push moved transforms to the bodies
 * first and return nothing while the solver steps. Ray and point queries share CollidersAt, which
 * gives one entry per collider in a fixed order.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/JsonInput.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {
// Caps a cast's length. The default distance of 1e30 is finite, but its square overflows a float,
// and Box2D squares the ray's length.
constexpr float kMaxRayLength = 1e6f;
}

Physics2D::Physics2D() : impl_(std::make_unique<Impl>(*this)) {}
Physics2D::~Physics2D() = default;

Physics2D& Physics2D::Of(World& world) {
    Physics2D& p = world.GetOrAddSystem<Physics2D>();
    // Impl::world doubles as the configured flag, so the settings are read on first use and not on
    // later calls.
    if (!p.impl_->world) p.Configure(world);
    return p;
}

Physics2D* Physics2D::Current() {
    World* w = World::Current();
    return w ? &Of(*w) : nullptr;
}

void Physics2D::Configure(World& world) {
    Impl& m = *impl_;
    // Set before the early return and the parsing, so a missing or bad section still counts as
    // configured and is not read and logged again on each call to Of.
    m.world = &world;
    const ProjectSettings& s = world.settings();
    auto it = s.raw.find("physics");
    if (it == s.raw.end()) return;
    const nlohmann::json& j = *it;
    try {
        if (j.contains("gravity")) {
            const auto& g = j.at("gravity");
            m.b2world.SetGravity({JsonNumber<float>(g.at(0)), JsonNumber<float>(g.at(1))});
        }
        // Values below 1 are raised to 1, so the solver still makes a pass when the settings say
        // 0.
        if (j.contains("velocityIterations"))
            m.velocityIterations = std::max(1, JsonNumber<int>(j.at("velocityIterations")));
        if (j.contains("positionIterations"))
            m.positionIterations = std::max(1, JsonNumber<int>(j.at("positionIterations")));
        if (j.contains("ignore")) {
            for (const auto& pair : j.at("ignore")) {
                // A malformed entry is logged and skipped on its own; the pairs after it still
                // apply.
                if (!pair.is_array() || pair.size() != 2) {
                    Log::Error("ProjectSettings.json: physics.ignore entries are pairs of layer names");
                    continue;
                }
                const int a = s.NameToLayer(pair[0].get<std::string>());
                const int b = s.NameToLayer(pair[1].get<std::string>());
                if (a < 0 || b < 0) {
                    Log::Error("ProjectSettings.json: physics.ignore names an unknown layer in " +
                               pair.dump());
                    continue;
                }
                SetLayerCollision(a, b, false);
            }
        }
    } catch (const std::exception& e) {
        // Parsing stops at the first bad value. Keys handled before it stay applied and later ones
        // keep their defaults: a bad velocityIterations leaves the new gravity in place but skips
        // positionIterations and ignore.
        Log::Error(std::string("ProjectSettings.json: bad \"physics\" section: ") + e.what());
    }
}

// ------------------------------------------------------------------------------------------------
// Static front
// ------------------------------------------------------------------------------------------------
RaycastHit2D Physics2D::Raycast(const Vec2& origin, const Vec2& direction, float distance,
                                std::uint32_t mask) {
    Physics2D* p = Current();
    return p ? p->CastRay(origin, direction, distance, mask) : RaycastHit2D{};
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(const Vec2& origin, const Vec2& direction, float distance,
                                                std::uint32_t mask) {
    Physics2D* p = Current();
    return p ? p->CastRayAll(origin, direction, distance, mask) : std::vector<RaycastHit2D>{};
}
Collider2D* Physics2D::OverlapPoint(const Vec2& point, std::uint32_t mask) {
    Physics2D* p = Current();
    return p ? p->FindOverlapPoint(point, mask) : nullptr;
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vec2& point, std::uint32_t mask) {
    Physics2D* p = Current();
    return p ? p->FindOverlapPointAll(point, mask) : std::vector<Collider2D*>{};
}
bool Physics2D::autoSimulation() {
    Physics2D* p = Current();
    return p ? p->autoSimulate() : true;
}
void Physics2D::SetAutoSimulation(bool on) {
    if (Physics2D* p = Current()) p->SetAutoSimulate(on);
}
Vec2 Physics2D::gravity() {
    Physics2D* p = Current();
    // Without a current world the caller gets this downward default, not zero.
    return p ? p->worldGravity() : Vec2(0, -9.81f);
}
void Physics2D::SetGravity(const Vec2& g) {
    if (Physics2D* p = Current()) p->SetWorldGravity(g);
}
void Physics2D::Simulate(float dt) {
    if (Physics2D* p = Current()) p->Step(dt);
}
void Physics2D::SyncTransforms() {
    if (Physics2D* p = Current()) p->PushTransforms();
}

bool Physics2D::autoSimulate() const {
    return impl_->autoSimulation;
}
void Physics2D::SetAutoSimulate(bool on) {
    impl_->autoSimulation = on;
}
Vec2 Physics2D::worldGravity() const {
    return FromB2(impl_->b2world.GetGravity());
}
void Physics2D::SetWorldGravity(const Vec2& g) {
    // Box2D does not integrate gravity for sleeping bodies, so the loop below wakes them;
    // otherwise a resting body would ignore the new direction until something touched it.
    impl_->b2world.SetGravity(ToB2(g));
    for (BodyRec* b : impl_->bodies)
        if (b->body) b->body->SetAwake(true);
}

void Physics2D::Step(float dt) {
    // stepping covers the solver run and dispatchDepth the callbacks sent out around it. A nested
    // step would change contacts that the outer one is still working through.
    if (impl_->stepping || impl_->dispatchDepth > 0) {
        Log::Error("Physics2D: stepping the simulation from inside a contact callback is not allowed");
        return;
    }
    // Written as a negated test so that NaN is refused along with zero and negative steps.
    if (!(dt > 0)) return;
    impl_->StepWorld(dt);
}

void Physics2D::PushTransforms() {
    // Box2D does not allow bodies to be moved while its world is locked in a step, so the call
    // does nothing then.
    if (!impl_->stepping) impl_->PushTransforms();
}

bool Physics2D::GetLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    // Row a holds one bit per layer. For a = 3 and b = 5, row 3 is shifted right by five and its
    // lowest bit is the answer.
    return (impl_->collideMask[a] >> b) & 1u;
}

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics2D::SetLayerCollision: layers are 0..31");
        return;
    }
    // Writes one direction of the pair. Calling it both ways keeps the matrix symmetric, so
    // GetLayerCollision(a, b) and (b, a) agree; when a equals b the same bit is simply written
    // twice.
    auto set = [&](int x, int y) {
        if (collide)
            impl_->collideMask[x] |= 1u << y;
        else
            impl_->collideMask[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Existing contacts are filtered again on the next step.
    for (BodyRec* rec : impl_->bodies)
        for (Collider2D* c : rec->colliders)
            impl_->Refilter(*c);
}

// Folds each byte into the hash by xor and then multiplies, so the order of bodies and values
// matters. Records without a live body add nothing.
std::uint64_t Physics2D::StateHash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    for (const BodyRec* rec : impl_->bodies) {
        if (!rec->body) continue;
        const b2Vec2 p = rec->body->GetPosition();
        const float a = rec->body->GetAngle();
        const b2Vec2 v = rec->body->GetLinearVelocity();
        const float w = rec->body->GetAngularVelocity();
        // The raw float bits are hashed, so a difference in the last bit, or -0 against 0, already
        // changes the digest.
        const float values[6] = {p.x, p.y, a, v.x, v.y, w};
        mix(values, sizeof values);
    }
    return h;
}

std::uint64_t Physics2D::StateHash(float quantum) const {
    // Zero, negative and NaN steps fall back to 1e-3, which keeps the division in cell meaningful.
    const float q = quantum > 0 ? quantum : 1e-3f;
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::int64_t v) {
        // Bytes are taken by shifting, lowest first, so the result does not depend on the
        // machine's byte order.
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    // Rounds to the nearest grid index. With q = 0.5, 1.3 gives floor(2.6 + 0.5) = 3 and -1.3
    // gives floor(-2.6 + 0.5) = -3.
    auto cell = [&](float v) { return static_cast<std::int64_t>(std::floor(v / q + 0.5f)); };
    for (const BodyRec* rec : impl_->bodies) {
        if (!rec->body) continue;
        const b2Vec2 p = rec->body->GetPosition();
        mix(cell(p.x));
        mix(cell(p.y));
        // The angle in tenths of a turn per grid step keeps a resting box from splitting states.
        mix(cell(rec->body->GetAngle() * 0.1f));
    }
    return h;
}

int Physics2D::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int Physics2D::contactPairCount() const {
    return static_cast<int>(impl_->pairs.size());
}

// ------------------------------------------------------------------------------------------------
// System
// ------------------------------------------------------------------------------------------------
void Physics2D::FixedStep(World& world) {
    // A world may reach its first fixed step before anything has called Of, so the settings are
    // loaded here too.
    if (!impl_->world) Configure(world);
    if (!impl_->autoSimulation) return;
    impl_->StepWorld(world.clock().fixedDeltaTime);
}

void Physics2D::OnLayerChanged(GameObject& object) {
    // Contacts that already exist were filtered by the old layer, so the object's colliders are
    // filtered again.
    for (Collider2D* c : object.GetComponents<Collider2D>())
        impl_->Refilter(*c);
}

GameObject* Physics2D::HitTestPoint(const Vec2& worldPoint, std::uint32_t layerMask) {
    Collider2D* c = FindOverlapPoint(worldPoint, layerMask);
    return c ? &c->gameObject() : nullptr;
}

// ------------------------------------------------------------------------------------------------
// Queries
// ------------------------------------------------------------------------------------------------
std::vector<RaycastHit2D> Physics2D::CastRayAll(const Vec2& origin, const Vec2& direction, float distance,
                                                std::uint32_t mask) {
    Impl& m = *impl_;
    // Bodies are in the middle of an update during a step, so a query made then reports no hits.
    if (m.stepping) return {};
    // Game code may have moved transforms since the last step; without this push the ray would
    // meet the old poses.
    m.PushTransforms();
    std::vector<RaycastHit2D> hits;
    std::vector<std::uint32_t> ids;
    // Records a hit, or merges it into the collider's existing one, since a collider may be
    // reported more than once. hits and ids grow together, so index i means the same collider in
    // both.
    auto add = [&](Collider2D* c, std::uint32_t id, const b2Vec2& point, const b2Vec2& normal, float fraction,
                   float length) {
        for (std::size_t i = 0; i < hits.size(); ++i)
            if (hits[i].collider == c) {
                // The strict comparison keeps the earlier hit on a tie, so a collider that
                // contains the origin keeps its fraction 0 and reversed direction.
                if (fraction < hits[i].fraction) {
                    hits[i].point = FromB2(point);
                    hits[i].normal = FromB2(normal);
                    hits[i].fraction = fraction;
                    hits[i].distance = fraction * length;
                }
                return;
            }
        RaycastHit2D h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.gameObject = &c->gameObject();
        h.point = FromB2(point);
        h.normal = FromB2(normal);
        h.fraction = fraction;
        h.distance = fraction * length;
        hits.push_back(h);
        ids.push_back(id);
    };

    const float dirLength = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A zero or non-finite direction leaves no ray to cast, but colliders containing the origin
    // are still reported, with a zero normal.
    const bool hasDirection = dirLength > 1e-12f && std::isfinite(dirLength);
    const b2Vec2 d = hasDirection ? b2Vec2(direction.x / dirLength, direction.y / dirLength) : b2Vec2(0, 0);
    // A negative distance becomes 0, and a NaN or infinite one becomes the cap.
    const float length = std::isfinite(distance) ? std::clamp(distance, 0.f, kMaxRayLength) : kMaxRayLength;
    const b2Vec2 p1 = ToB2(origin);

    // Colliders containing the origin are hit first, at fraction 0.
    for (auto [c, id] : m.CollidersAt(p1, mask))
        add(c, id, p1, -d, 0.f, length);

    // Box2D asserts that a ray has a length above zero, so such casts end with the colliders at
    // the origin.
    if (hasDirection && length > 0) {
        struct Callback final : b2RayCastCallback {
            Impl* m;
            std::uint32_t mask;
            // A local struct cannot use the enclosing function's variables, so hits leave through
            // this callable, which captures them.
            std::function<void(b2Fixture*, const b2Vec2&, const b2Vec2&, float)> report;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                ColliderRec* rec = RecOf(f);
                // Returning -1 tells Box2D to act as if the fixture were not there, so filtered
                // layers do not block the ray.
                if (!rec || !m->LayerInMask(*rec->collider, mask)) return -1.f;
                report(f, point, normal, fraction);
                // Returning 1 keeps the ray at full length. Returning the fraction would clip it
                // there and lose colliders farther along.
                return 1.f;
            }
        } cb;
        cb.m = &m;
        cb.mask = mask;
        cb.report = [&](b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) {
            ColliderRec* rec = RecOf(f);
            add(rec->collider, rec->id, point, normal, fraction, length);
        };
        // From (1, 2) along (3, 4) with distance 10, d is (0.6, 0.8) and the end is (7, 10); a hit
        // at fraction 0.25 then has distance 2.5.
        m.b2world.RayCast(&cb, p1, p1 + length * d);
    }

    // Indices are sorted instead of the hits, so the comparison can still look up each hit's id.
    std::vector<std::size_t> order(hits.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        if (hits[x].fraction != hits[y].fraction) return hits[x].fraction < hits[y].fraction;
        // Box2D reports fixtures in no particular order; the id settles equal fractions so that
        // results repeat.
        return ids[x] < ids[y];
    });
    std::vector<RaycastHit2D> sorted;
    sorted.reserve(hits.size());
    for (std::size_t i : order)
        sorted.push_back(hits[i]);
    return sorted;
}

RaycastHit2D Physics2D::CastRay(const Vec2& origin, const Vec2& direction, float distance,
                                std::uint32_t mask) {
    // The full sorted cast is run and its front taken, so a single hit follows the same tie rules
    // as the list. With no hit, the empty result tests false.
    auto all = CastRayAll(origin, direction, distance, mask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<Collider2D*> Physics2D::FindOverlapPointAll(const Vec2& point, std::uint32_t mask) {
    if (impl_->stepping) return {};
    impl_->PushTransforms();
    std::vector<Collider2D*> out;
    for (auto [c, id] : impl_->CollidersAt(ToB2(point), mask))
        out.push_back(c);
    return out;
}

Collider2D* Physics2D::FindOverlapPoint(const Vec2& point, std::uint32_t mask) {
    // The list is sorted by z and then id, so the front is the collider nearest to the viewer.
    auto all = FindOverlapPointAll(point, mask);
    return all.empty() ? nullptr : all.front();
}

namespace physics_detail {

bool Impl::LayerInMask(const Collider2D& c, std::uint32_t mask) const {
    const int layer = c.gameObject().layer();
    // The range test must come first, because shifting a 32-bit value by a negative amount or by
    // 32 or more is undefined.
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// Colliders whose shape contains p, nearest to the viewer first (lowest world z), then by id.
std::vector<std::pair<Collider2D*, std::uint32_t>> Impl::CollidersAt(const b2Vec2& p, std::uint32_t mask) {
    struct Callback final : b2QueryCallback {
        b2Vec2 p;
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            // The tree query matches bounding boxes only, so a point in the empty corner of a
            // circle's box arrives here and is turned away by the exact test.
            if (f->TestPoint(p)) found.push_back(f);
            return true;
        }
    } cb;
    cb.p = p;
    b2AABB box;
    // Gives the query a tiny box around the point. The margin adds no false hits, since TestPoint
    // decides with p itself.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    b2world.QueryAABB(&cb, box);
    struct Found {
        Collider2D* c;
        std::uint32_t id;
        float z;
    };
    std::vector<Found> list;
    for (b2Fixture* f : cb.found) {
        ColliderRec* rec = RecOf(f);
        if (!rec || !LayerInMask(*rec->collider, mask)) continue;
        // A collider with several fixtures over the point is listed once.
        if (std::any_of(list.begin(), list.end(), [&](const Found& x) { return x.c == rec->collider; }))
            continue;
        list.push_back({rec->collider, rec->id, rec->collider->transform().position().z});
    }
    std::sort(list.begin(), list.end(), [](const Found& a, const Found& b) {
        if (a.z != b.z) return a.z < b.z;
        return a.id < b.id;
    });
    std::vector<std::pair<Collider2D*, std::uint32_t>> out;
    for (auto& f : list)
        out.emplace_back(f.c, f.id);
    return out;
}

}  // namespace physics_detail
}  // namespace engine
