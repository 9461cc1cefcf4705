/*
 * Checks the event channels: a dispatcher raises a channel, the channel calls its registered
 * listeners from newest to oldest, and each listener passes the value to its response. Listeners
 * join and leave the channel as their objects or components are switched on and off, so the tests
 * steer registration mostly through SetActive(). The hardest part is a response that changes the
 * list while a raise is under way, possibly inside another raise of the same channel. The last two
 * tests cover EventListener and AtomicMulticast, which hand out tokens for leaving again.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "src/core/AudioClipEvent.h"
#include "src/core/BasicEvent.h"
#include "src/core/BoolEvent.h"
#include "src/core/EventListener.h"
#include "src/core/FloatEvent.h"
#include "src/core/IntEvent.h"
#include "src/core/RectEvent.h"
#include "src/core/StringArrayEvent.h"
#include "src/core/StringEvent.h"
#include "src/core/TextureEvent.h"
#include "src/core/VectorEvent.h"
#include "tests/support/AllocationProbe.h"

using namespace Zandor;

namespace {

class EventChannelTest : public testing::Test {
  protected:
    // The echo setting is shared by the whole process, so it is switched back on after each test.
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }

    // An active listener on its own object, with a code listener appending `name` to `heard`.
    IntEventListener* Listen(const std::shared_ptr<IntEvent>& channel, const std::string& name,
                             std::function<void(IntEventListener&, int)> extra = {}) {
        engine::GameObject* o = world.CreateObject(name);
        // The object stays inactive until Event and Response are set. Switching it on then
        // registers the listener with its channel already in place.
        o->SetActive(false);
        auto* l = o->AddComponent<IntEventListener>();
        l->Event = channel;
        // Name, listener and extra are captured by value because the response outlives this call.
        // The entry is written before extra runs, so whatever extra raises appears after it in
        // heard: "c:5" comes before "d:6".
        l->Response.AddListener([this, name, l, extra](const int& v) {
            heard.push_back(name + ":" + std::to_string(v));
            if (extra) extra(*l, v);
        });
        o->SetActive(true);
        return l;
    }

    engine::World world;
    std::vector<std::string> heard;
};

TEST_F(EventChannelTest, NewestListenerHearsFirstAndEachListenerOnce) {
    auto channel = std::make_shared<IntEvent>();
    auto* a = Listen(channel, "a");
    Listen(channel, "b");
    // Registering again must not move the listener either: if a became the newest, "a:7" would
    // come first.
    channel->RegisterListener(a);  // already held: no second entry
    channel->Raise(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"b:7", "a:7"}));
}

TEST_F(EventChannelTest, OnlyActiveListenersHear) {
    auto channel = std::make_shared<IntEvent>();
    auto* a = Listen(channel, "a");
    auto* b = Listen(channel, "b");
    // The two ways to go silent: a loses its whole object, while b keeps an active object and has
    // just its component disabled.
    a->gameObject().SetActive(false);
    b->SetEnabled(false);
    channel->Raise(1);
    EXPECT_TRUE(heard.empty());
    a->gameObject().SetActive(true);
    channel->Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:2"}));
    world.DestroyImmediate(&a->gameObject());
    channel->Raise(3);
    // Zero, although b still exists: a disabled listener leaves the channel's list instead of
    // staying there to be skipped.
    EXPECT_EQ(channel->ListenerCount(), 0u);
}

// Responses that change the list during a raise, also from inside a raise of the same channel
// started by a response: each raise reaches every listener still registered when its turn comes
// exactly once, in order, and a removed one not at all.
TEST_F(EventChannelTest, ResponsesMayRemoveListenersDuringARaise) {
    // What `who` does when it hears `on`: raise `raise` (0: nothing), then deactivate `removes`.
    struct Action {
        const char* who;
        // The value heard also tells which raise is running: the test starts with 5, and actions
        // raise 6 and 7 inside it.
        int on;
        int raise;
        std::vector<std::string> removes;
    };
    struct Case {
        const char* name;
        std::vector<Action> actions;
        std::vector<std::string> expected;
    };
    // Listeners join as a, b, c, d, so an undisturbed raise goes d, c, b, a. In the case where the
    // inner raise removes the next one, raise 5 reaches d and c, and c raises 6. There d removes
    // b, so 6 goes on with c and a; back in raise 5, b is skipped and a:5 comes last. In the twice
    // nested case, b removes c during raise 7, when raise 5 has called just d, so no c:5 appears.
    const Case cases[] = {
        {"deactivates itself", {{"c", 5, 0, {"c"}}}, {"d:5", "c:5", "b:5", "a:5"}},
        {"newest deactivates itself", {{"d", 5, 0, {"d"}}}, {"d:5", "c:5", "b:5", "a:5"}},
        {"oldest deactivates itself", {{"a", 5, 0, {"a"}}}, {"d:5", "c:5", "b:5", "a:5"}},
        {"removes one not yet called", {{"c", 5, 0, {"a"}}}, {"d:5", "c:5", "b:5"}},
        {"removes itself and one not yet called", {{"c", 5, 0, {"c", "a"}}}, {"d:5", "c:5", "b:5"}},
        {"removes one already called", {{"b", 5, 0, {"d"}}}, {"d:5", "c:5", "b:5", "a:5"}},
        {"removes everyone", {{"d", 5, 0, {"a", "b", "c", "d"}}}, {"d:5"}},
        {"nested: the inner raise removes one neither raise has called",
         {{"c", 5, 6, {}}, {"b", 6, 0, {"a"}}},
         {"d:5", "c:5", "d:6", "c:6", "b:6", "b:5"}},
        {"nested: the inner raise removes one both raises have called",
         {{"c", 5, 6, {}}, {"a", 6, 0, {"d"}}},
         {"d:5", "c:5", "d:6", "c:6", "b:6", "a:6", "b:5", "a:5"}},
        {"nested: the raiser removes itself in the inner raise",
         {{"c", 5, 6, {}}, {"c", 6, 0, {"c"}}},
         {"d:5", "c:5", "d:6", "c:6", "b:6", "a:6", "b:5", "a:5"}},
        {"nested: the inner raise removes the one the outer raise calls next",
         {{"c", 5, 6, {}}, {"d", 6, 0, {"b"}}},
         {"d:5", "c:5", "d:6", "c:6", "a:6", "a:5"}},
        {"nested: removals after the inner raise has ended",
         {{"c", 5, 6, {"d", "a"}}},
         {"d:5", "c:5", "d:6", "c:6", "b:6", "a:6", "b:5"}},
        {"nested twice: each raise hears each listener once",
         {{"d", 5, 6, {}}, {"c", 6, 7, {}}, {"b", 7, 0, {"c"}}},
         {"d:5", "d:6", "c:6", "d:7", "c:7", "b:7", "a:7", "b:6", "a:6", "b:5", "a:5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // A new channel for each case, so the listeners an earlier case switched off have no part
        // in this one.
        auto channel = std::make_shared<IntEvent>();
        std::map<std::string, IntEventListener*> byName;
        for (const char* n : {"a", "b", "c", "d"}) {
            // The map is captured by reference and is still being filled here; that works because
            // no response runs before Raise(5), when it holds all four. The name n is copied, as
            // the loop variable changes.
            byName[n] = Listen(channel, n, [&, n](IntEventListener&, int v) {
                for (const Action& a : c.actions) {
                    if (a.who != std::string(n) || a.on != v) continue;
                    // The nested raise runs to its end before the removals below, which is what
                    // the case "removals after the inner raise has ended" relies on.
                    if (a.raise) channel->Raise(a.raise);
                    for (const auto& r : a.removes)
                        byName[r]->gameObject().SetActive(false);
                }
            });
        }
        channel->Raise(5);
        EXPECT_EQ(heard, c.expected);
        // The objects belong to the fixture's world, which lives through all cases, so they are
        // removed here.
        for (auto& [n, l] : byName)
            world.DestroyImmediate(&l->gameObject());
    }
}

TEST_F(EventChannelTest, ARaiseThatChangesNothingAllocatesNothing) {
    auto channel = std::make_shared<IntEvent>();
    int total = 0;
    // The listeners are built by hand because the response made by Listen() appends strings to
    // heard, and those allocations would be counted too.
    for (const char* name : {"a", "b", "c"}) {
        engine::GameObject* o = world.CreateObject(name);
        o->SetActive(false);
        auto* l = o->AddComponent<IntEventListener>();
        l->Event = channel;
        l->Response.AddListener([&](const int& v) { total += v; });
        o->SetActive(true);
    }
    std::size_t allocations = 0;
    {
        // The probe covers just the raise, and its count is copied out before the checks, which
        // may allocate themselves.
        engine::test::AllocationProbe probe;
        channel->Raise(2);
        allocations = probe.Count();
    }
    EXPECT_EQ(allocations, 0u);
    // Three listeners adding 2 each: the raise did reach them, so the zero above is not that of a
    // raise that did nothing.
    EXPECT_EQ(total, 6);
}

TEST_F(EventChannelTest, ListenerJoiningDuringARaiseHearsTheNextOne) {
    auto channel = std::make_shared<IntEvent>();
    IntEventListener* late = nullptr;
    Listen(channel, "a", [&](IntEventListener&, int) {
        // The guard lets the first raise alone add a listener. It joins while a is being called,
        // misses value 1, and as the newest then hears 2 before a does.
        if (!late) late = Listen(channel, "late");
    });
    channel->Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1"}));
    channel->Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "late:2", "a:2"}));
}

TEST_F(EventChannelTest, RaisingWithoutListenersAndDispatchingWithoutChannelDoNothing) {
    BasicEvent empty;
    empty.Raise();
    auto* dispatcher = world.CreateObject("Button")->AddComponent<BoolEventDispatcher>();
    // No channel was assigned to this dispatcher. The test has no result to compare; getting past
    // both calls is the check.
    dispatcher->OnTriggerEvent(true);
    SUCCEED();
}

// Every payload type: the dispatcher (where there is one) reaches the channel, the channel reaches
// its listener, and the listener's response passes the value on unchanged.
template <class Channel, class Listener, class Value>
void CheckDelivery(engine::World& world, const Value& value) {
    auto channel = std::make_shared<Channel>();
    engine::GameObject* o = world.CreateObject("Listener");
    o->SetActive(false);
    auto* listener = o->template AddComponent<Listener>();
    listener->Event = channel;
    std::vector<Value> got;
    listener->Response.AddListener([&](const Value& v) { got.push_back(v); });
    o->SetActive(true);
    channel->Raise(value);
    // Stops here when nothing arrived, since got[0] needs an entry.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0] == value);
    world.DestroyImmediate(o);
}

// The values include awkward ones: a negative number, an empty string inside a list, and null
// textures and clips. A null pointer still counts as a delivery, because the listener must be
// called exactly once with it.
TEST_F(EventChannelTest, EveryPayloadTypeArrivesUnchanged) {
    CheckDelivery<BoolEvent, BoolEventListener>(world, true);
    CheckDelivery<IntEvent, IntEventListener>(world, -3);
    CheckDelivery<FloatEvent, FloatEventListener>(world, 0.25f);
    CheckDelivery<StringEvent, StringEventListener>(world, std::string("hello"));
    CheckDelivery<StringArrayEvent, StringArrayEventListener>(world, std::vector<std::string>{"a", "", "c"});
    CheckDelivery<RectEvent, RectEventListener>(world, engine::Rect{1, 2, 3, 4});
    CheckDelivery<TextureEvent, TextureEventListener>(world, std::shared_ptr<engine::Texture>());
    CheckDelivery<VectorEvent, VectorEventListener>(world, engine::Vec3(1, 2, 3));
    CheckDelivery<AudioClipEvent, AudioClipEventListener>(world, std::shared_ptr<engine::AudioClip>());
}

TEST_F(EventChannelTest, BasicChannelInvokesResponsesWithoutArgument) {
    auto channel = std::make_shared<BasicEvent>();
    engine::GameObject* o = world.CreateObject("Listener");
    o->SetActive(false);
    auto* listener = o->AddComponent<BasicEventListener>();
    listener->Event = channel;
    int calls = 0;
    listener->Response.AddListener([&] { ++calls; });
    o->SetActive(true);
    auto* dispatcher = world.CreateObject("Button")->AddComponent<BasicEventDispatcher>();
    // The full path in one go: dispatcher to channel to listener to response, with no value on the
    // way.
    dispatcher->RaiseEvent = channel;
    dispatcher->OnTriggerEvent();
    EXPECT_EQ(calls, 1);
}

// Data files name the classes and bind interface events to OnTriggerEvent by name.
TEST_F(EventChannelTest, DataBindingsReachDispatchersByName) {
    for (const char* asset :
         {"BasicEvent", "BoolEvent", "IntEvent", "FloatEvent", "StringEvent", "StringArrayEvent", "RectEvent",
          "TextureEvent", "VectorEvent", "AudioClipEvent"}) {
        EXPECT_NE(engine::Registry::FindAssetType(asset), nullptr) << asset;
        EXPECT_NE(engine::Registry::FindComponentType(std::string(asset) + "Listener"), nullptr) << asset;
    }
    for (const char* dispatcher : {"BasicEventDispatcher", "BoolEventDispatcher", "FloatEventDispatcher",
                                   "VectorEventDispatcher", "AudioClipEventDispatcher"})
        EXPECT_NE(engine::Registry::FindComponentType(dispatcher), nullptr) << dispatcher;
    // Integer channels have a listener but no dispatcher, so looking one up by name must find
    // nothing.
    EXPECT_EQ(engine::Registry::FindComponentType("IntEventDispatcher"), nullptr);

    auto channel = std::make_shared<FloatEvent>();
    engine::GameObject* button = world.CreateObject("Slider");
    button->AddComponent<FloatEventDispatcher>()->RaiseEvent = channel;
    engine::GameObject* o = world.CreateObject("Listener");
    o->SetActive(false);
    auto* listener = o->AddComponent<FloatEventListener>();
    listener->Event = channel;
    float got = 0;
    listener->Response.AddListener([&](const float& v) { got = v; });
    o->SetActive(true);

    engine::CallbackList onValueChanged;
    // Binds the callback as a data file would: target object, component name and method name, with
    // no typed pointer to the dispatcher.
    onValueChanged.entries.push_back(
        {engine::Ref<engine::GameObject>(button), "FloatEventDispatcher", "OnTriggerEvent", false, {}});
    // The argument given at invocation has to pass through the dispatcher and the channel. 0.75 is
    // exact in binary, so it can be compared for equality.
    onValueChanged.Invoke(engine::CallArg(0.75f));
    EXPECT_EQ(got, 0.75f);
}

TEST(EventListenerTest, SubscribersAreCalledUntilTheyLeave) {
    engine::Log::SetEcho(false);
    engine::World world;
    auto* events = world.CreateObject("EventListener")->AddComponent<EventListener>();
    ASSERT_EQ(EventListener::Instance(), events);
    int language = 0, reset = 0;
    events->DispatchLanguageChanged();  // nobody yet: nothing happens
    // The subscribers add 1 and 10, so the total shows who was called: 11 after both, 21 once a
    // has left, and still 21 when b has left too.
    const auto a = events->AddLanguageChangedEvents([&] { ++language; });
    const auto b = events->AddLanguageChangedEvents([&] { language += 10; });
    events->AddResetButtonEvents([&] { ++reset; });
    events->DispatchLanguageChanged();
    EXPECT_EQ(language, 11);
    events->RemoveLanguageChangedEvents(a);
    events->RemoveLanguageChangedEvents(a);  // twice: harmless
    events->DispatchLanguageChanged();
    EXPECT_EQ(language, 21);
    events->RemoveLanguageChangedEvents(b);
    events->DispatchLanguageChanged();
    EXPECT_EQ(language, 21);
    EXPECT_EQ(reset, 0);
    // Reset has its own subscribers: the language dispatches above left its counter at 0.
    events->DispatchResetButton();
    EXPECT_EQ(reset, 1);
    engine::Log::SetEcho(true);
}

TEST(EventListenerTest, SubscribingFromManyThreadsLosesNothing) {
    AtomicMulticast multicast;
    // 4 threads add 500 each, 2000 in all, and each removes the 250 at even positions, which
    // leaves 1000. kEach must be even, or more than half would be removed and the expected count
    // would be wrong.
    constexpr int kThreads = 4, kEach = 500;
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            // Each thread keeps its own tokens, so the multicast is the one object they contend
            // for.
            std::vector<AtomicMulticast::Token> mine;
            for (int i = 0; i < kEach; ++i)
                mine.push_back(multicast.Add([&] { ++calls; }));
            // Leave again with every other subscription, racing the other threads.
            for (std::size_t i = 0; i < mine.size(); i += 2)
                multicast.Remove(mine[i]);
        });
    // The count is exact only once no thread is still adding or removing.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(multicast.Count(), static_cast<std::size_t>(kThreads * kEach / 2));
    multicast.Invoke();
    EXPECT_EQ(calls.load(), kThreads * kEach / 2);
}

}  // namespace
