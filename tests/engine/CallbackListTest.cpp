// Bound callback lists: removal of one listener, changes made from inside an invoke, and invokes
// that change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/FieldIO.h"
#include "engine/core/World.h"
#include "tests/support/AllocationProbe.h"

using engine::CallArg;
using engine::CallbackList;

namespace {

// The target for entries that are bound by name: the two registrations below let a list find
// "Counter" and "Add" from strings.
class Counter : public engine::Component {
  public:
    int total = 0;
    void Add(int n) { total += n; }
};
ENGINE_REGISTER_COMPONENT(Counter, "Counter");
ENGINE_REGISTER_METHOD(Counter, Add);

// Listeners a, b, c recording "<name>:<round>"; `act` runs inside each listener after it records.
struct Lists {
    CallbackList list;
    std::vector<std::string> heard;
    std::string round;
    // Lets an act remove a listener by its letter. An id stays here after removal, so a stale one
    // can be tried again.
    std::map<std::string, CallbackList::ListenerId> ids;
    std::function<void(Lists&, const std::string& who)> act;

    void Add(const std::string& name) {
        // The listener keeps a pointer to this object, so a Lists must stay where it is once Add
        // has been called. The name is copied because the listener outlives the call.
        ids[name] = list.AddListener([this, name](const CallArg&) {
            heard.push_back(name + ":" + round);
            // Recording comes first, so a listener that removes itself is still heard in that
            // round.
            if (act) act(*this, name);
        });
    }
    void Run(const std::string& r) {
        round = r;
        list.Invoke();
    }
};

TEST(CallbackListTest, RemovesOneListenerByItsId) {
    Lists l;
    for (const char* n : {"a", "b", "c"})
        l.Add(n);
    EXPECT_TRUE(l.list.RemoveListener(l.ids["b"]));
    EXPECT_FALSE(l.list.RemoveListener(l.ids["b"])) << "already gone";
    EXPECT_FALSE(l.list.RemoveListener(12345)) << "not an id of this list";
    EXPECT_EQ(l.list.listenerCount(), 2u);
    l.Run("1");
    EXPECT_EQ(l.heard, (std::vector<std::string>{"a:1", "c:1"}));
}

TEST(CallbackListTest, ListenersChangedDuringAnInvokeTakeEffectWithoutSkippingOrRepeating) {
    struct Case {
        const char* name;
        std::function<void(Lists&, const std::string&)> act;  // runs in the first round only
        std::vector<std::string> expected;                    // two rounds
    };
    // Builds an act that does its removals when listener `who` runs and does nothing in the
    // others. Its values are captured by copy because the returned function outlives this call.
    auto remove = [](const char* who, std::vector<const char*> gone) {
        return [=](Lists& l, const std::string& w) {
            if (w != who) return;
            for (const char* g : gone)
                l.list.RemoveListener(l.ids[g]);
        };
    };
    // Removal works at once, even in the round under way, but an added listener waits for the next
    // invoke. When "a" removes "c", "c" is missing from round 1 already; when "b" adds "d", "d" is
    // first heard in round 2.
    const Case cases[] = {
        {"removes itself", remove("a", {"a"}), {"a:1", "b:1", "c:1", "b:2", "c:2"}},
        {"removes a later one", remove("a", {"c"}), {"a:1", "b:1", "a:2", "b:2"}},
        {"removes an earlier one", remove("c", {"a"}), {"a:1", "b:1", "c:1", "b:2", "c:2"}},
        {"adds one, heard from the next invoke",
         [](Lists& l, const std::string& w) {
             if (w == "b") l.Add("d");
         },
         {"a:1", "b:1", "c:1", "a:2", "b:2", "c:2", "d:2"}},
        {"adds one and removes it again",
         [](Lists& l, const std::string& w) {
             if (w != "b") return;
             l.Add("d");
             l.list.RemoveListener(l.ids["d"]);
         },
         {"a:1", "b:1", "c:1", "a:2", "b:2", "c:2"}},
        {"removes everyone",
         [](Lists& l, const std::string& w) {
             if (w == "a") l.list.RemoveAllListeners();
         },
         {"a:1"}},
        {"invokes again, and the inner invoke removes a later one",
         [](Lists& l, const std::string& w) {
             // The round check stops endless recursion, since "a" runs again in the inner invoke.
             // There "b" removes "c", which neither the inner nor the outer invoke may then call:
             // the outer one goes on with b:1 and ends.
             if (w == "a" && l.round == "1") {
                 l.round = "inner";
                 l.list.Invoke();
                 l.round = "1";
             } else if (w == "b" && l.round == "inner") {
                 l.list.RemoveListener(l.ids["c"]);
             }
         },
         {"a:1", "a:inner", "b:inner", "b:1", "a:2", "b:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lists l;
        for (const char* n : {"a", "b", "c"})
            l.Add(n);
        l.act = c.act;
        l.Run("1");
        // Round 2 runs without changes, so it shows the list that round 1 left behind.
        l.act = nullptr;
        l.Run("2");
        EXPECT_EQ(l.heard, c.expected);
    }
}

TEST(CallbackListTest, AnInvokeThatChangesNothingAllocatesNothing) {
    engine::World world;
    engine::GameObject* target = world.CreateObject("Target");
    auto* counter = target->AddComponent<Counter>();
    CallbackList list;
    // The fourth value chooses the argument: true calls Add with the stored 2, false passes on the
    // 1 given to Invoke. Each invoke therefore adds 3.
    list.entries.push_back({engine::Ref<engine::GameObject>(target), "Counter", "Add", true, CallArg(2)});
    list.entries.push_back({engine::Ref<engine::GameObject>(target), "Counter", "Add", false, {}});
    int seen = 0;
    // std::get throws if the argument holds another type, so each Invoke on this list has to pass
    // an int.
    list.AddListener([&](const CallArg& a) { seen += std::get<int>(a); });
    list.Invoke(CallArg(1));  // warms up anything lazily made once
    std::size_t allocations = 0;
    {
        engine::test::AllocationProbe probe;
        list.Invoke(CallArg(1));
        // The count is copied out and checked after the block, so that work done by the test
        // macros is not measured.
        allocations = probe.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // Two invokes, the warm-up included, add 3 each; the listener sees 1 each time.
    EXPECT_EQ(counter->total, 6);
    EXPECT_EQ(seen, 2);
}

}  // namespace
