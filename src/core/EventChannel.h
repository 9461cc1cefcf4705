#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"

namespace Zandor {

// The shared machinery of the event channels. A channel is a data asset that carries one kind of
// event from any number of dispatchers to any number of listener components; neither side knows
// the other. Each payload type has its own channel, listener and (sometimes) dispatcher class,
// declared in the header named after its channel (BoolEvent.h, ...).

// A channel asset holding the active listeners of its type. Listener must provide
// OnEventRaised(const P&...).
template <class Listener, class... P>
class EventChannel : public engine::DataAsset {
  public:
    // Walks the listeners from the most recently registered to the first, in place (no copy, no
    // allocation). A response may unregister listeners, its own included, or deactivate them:
    // when the list shrank the walk starts again from the top and skips those already called, so
    // nobody is skipped and nobody hears the event twice. Listeners that join during the raise
    // hear the next one.
    void Raise(const P&... value) {
        const std::uint64_t raise = ++raiseCount_;
        const bool outer = !raising_;
        raising_ = true;
        std::uint64_t seen = removals_;
        for (std::size_t i = eventListeners.size(); i-- > 0;) {
            Listener* current = eventListeners[i];
            if (current->raiseMark_ == raise) continue;
            current->raiseMark_ = raise;
            current->OnEventRaised(value...);
            if (removals_ != seen) {
                seen = removals_;
                i = eventListeners.size();
            }
        }
        if (outer) raising_ = false;
    }

    // A listener is held at most once.
    void RegisterListener(Listener* listener) {
        if (!listener ||
            std::find(eventListeners.begin(), eventListeners.end(), listener) != eventListeners.end())
            return;
        if (raising_) listener->raiseMark_ = raiseCount_;  // joins after this raise
        eventListeners.push_back(listener);
    }
    void UnregisterListener(Listener* listener) {
        auto it = std::find(eventListeners.begin(), eventListeners.end(), listener);
        if (it == eventListeners.end()) return;
        eventListeners.erase(it);
        ++removals_;
    }
    std::size_t ListenerCount() const { return eventListeners.size(); }

  private:
    std::uint64_t raiseCount_ = 0;
    std::uint64_t removals_ = 0;
    bool raising_ = false;
    // Active listeners only: each registers when enabled and leaves when disabled or destroyed,
    // so every pointer here is a live component.
    std::vector<Listener*> eventListeners;
};

// A listener component: while active it is registered with its Event channel and answers each
// raise by invoking Response with the value. Derived is the concrete listener class.
template <class Derived, class Channel, class ResponseList, class... P>
class EventChannelListener : public engine::Component {
  public:
    std::shared_ptr<Channel> Event;
    ResponseList Response;

    template <class V>
    void Reflect(V& v) {
        v("Event", Event);
        v("Response", Response);
    }

    void OnEventRaised(const P&... value) { Response.Invoke(value...); }

  protected:
    void OnEnable() override {
        // Remember the channel joined, so leaving works even if Event is replaced meanwhile.
        registeredWith_ = Event;
        if (registeredWith_) registeredWith_->RegisterListener(static_cast<Derived*>(this));
    }
    void OnDisable() override {
        if (registeredWith_) registeredWith_->UnregisterListener(static_cast<Derived*>(this));
        registeredWith_.reset();
    }

  private:
    template <class, class...>
    friend class EventChannel;
    std::shared_ptr<Channel> registeredWith_;
    std::uint64_t raiseMark_ = 0;  // the channel's raise that last reached this listener
};

// A dispatcher component: OnTriggerEvent is meant to be bound to interface events in data and
// raises RaiseEvent with the value; without a channel it does nothing.
template <class Channel, class... P>
class EventChannelDispatcher : public engine::Component {
  public:
    std::shared_ptr<Channel> RaiseEvent;

    template <class V>
    void Reflect(V& v) {
        v("RaiseEvent", RaiseEvent);
    }

    void OnTriggerEvent(P... value) {
        if (RaiseEvent) RaiseEvent->Raise(value...);
    }
};

}  // namespace Zandor
