/*
 * Gives physics tests a ready world, short helpers to fill it and a component that logs contact
 * callbacks. A test makes an object with Object, gives it a shape with Circle or Box, advances
 * with StepFixed and then reads what happened through Rec. Object attaches a Recorder to what it
 * makes, and Rec relies on that. Log echo is a static switch shared beyond the fixture: the
 * constructor turns it off and the destructor turns it on.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace physics_test {

using namespace engine;

// Writes every contact callback it gets as "<kind> <other object>" (kinds TE TS TX CE CS CX).
struct Recorder : Component {
    std::vector<std::string> log;
    // Filled by collision callbacks but not by trigger callbacks, so its indexes match those of
    // `log` only while no trigger has been logged.
    std::vector<Collision2D> collisions;
    void OnTriggerEnter2D(Collider2D& o) override { log.push_back("TE " + o.gameObject().name()); }
    void OnTriggerStay2D(Collider2D& o) override { log.push_back("TS " + o.gameObject().name()); }
    void OnTriggerExit2D(Collider2D& o) override { log.push_back("TX " + o.gameObject().name()); }
    void OnCollisionEnter2D(const Collision2D& c) override { Note("CE", c); }
    void OnCollisionStay2D(const Collision2D& c) override { Note("CS", c); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CX", c); }
    void Note(const char* kind, const Collision2D& c) {
        log.push_back(std::string(kind) + " " + c.gameObject->name());
        collisions.push_back(c);
    }
    // Matches whole entries: "TE c1" does not count "TE c10".
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that never scans the rest of the entry.
    int CountPrefix(const std::string& kind) const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](auto& s) { return s.rfind(kind, 0) == 0; }));
    }
};

struct Counter : Component {
    int fixed = 0;
    void OnFixedUpdate() override { ++fixed; }
};

// None leaves the object without a Rigidbody2D, so its colliders stand alone; Static adds one and
// sets its type to static.
enum class Body { None, Dynamic, Kinematic, Static };

inline const char* Name(Body b) {
    switch (b) {
        case Body::None:
            return "none";
        case Body::Dynamic:
            return "dynamic";
        case Body::Kinematic:
            return "kinematic";
        case Body::Static:
            return "static";
    }
    return "?";
}

// A world with the project's settings (layers, collision matrix) and zero gravity unless asked.
class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() : world(World::Options{BOLTFALL_ASSETS_DIR, 1, true}) {
        Log::SetEcho(false);
        Physics2D::Of(world).SetWorldGravity({0, 0});
    }
    ~PhysicsTest() override { Log::SetEcho(true); }

    Physics2D& physics() { return Physics2D::Of(world); }

    // One fixed step per frame.
    void StepFixed(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(world.clock().fixedDeltaTime);
    }

    GameObject* Object(const std::string& name, Vec2 pos, Body body, bool fullKinematic = false,
                       const char* layer = nullptr) {
        GameObject* o = world.CreateObject(name);
        // The position is set before the Rigidbody2D is added, so the body is created on an object
        // already in place. Depth starts at 0; a test that needs another z sets it afterwards.
        o->transform().SetPosition({pos.x, pos.y, 0});
        if (layer) o->SetLayer(LayerMask::NameToLayer(layer));
        if (body != Body::None) {
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->SetBodyType(body == Body::Dynamic     ? RigidbodyType2D::Dynamic
                            : body == Body::Kinematic ? RigidbodyType2D::Kinematic
                                                      : RigidbodyType2D::Static);
            // Has an effect only when a body was asked for: with Body::None the flag is ignored.
            rb->SetUseFullKinematicContacts(fullKinematic);
        }
        o->AddComponent<Recorder>();
        return o;
    }
    CircleCollider2D* Circle(GameObject* o, float r, bool trigger = false) {
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(r);
        c->SetIsTrigger(trigger);
        return c;
    }
    BoxCollider2D* Box(GameObject* o, Vec2 size, bool trigger = false) {
        auto* c = o->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    // Dereferences without a check, so the object must carry a Recorder, as those made by Object
    // do.
    static Recorder& Rec(GameObject* o) { return *o->GetComponent<Recorder>(); }
    static Vec2 Pos(GameObject* o) {
        const Vec3 p = o->transform().position();
        return {p.x, p.y};
    }

    World world;
};

}  // namespace physics_test
