#pragma once

#include <algorithm>
#include <cstddef>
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
    // allocation). A response may unregister listeners, its own included, deactivate them, or
    // raise the channel again: every raise in progress keeps its own place in the list (a frame
    // on the stack) and a removal moves the places below it, so each raise reaches each listener
    // at most once and in order, and nobody is skipped. Listeners that join during a raise hear
    // the next one.
    void Raise(const P&... value) {
        RaiseFrame frame{eventListeners.size(), raising_};
        raising_ = &frame;
        struct Pop {
            EventChannel& channel;
            RaiseFrame& frame;
            ~Pop() { channel.raising_ = frame.outer; }
        } pop{*this, frame};
        while (frame.next > 0) {
            --frame.next;
            eventListeners[frame.next]->OnEventRaised(value...);
        }
    }

    // A listener is held at most once.
    void RegisterListener(Listener* listener) {
        if (!listener ||
            std::find(eventListeners.begin(), eventListeners.end(), listener) != eventListeners.end())
            return;
        eventListeners.push_back(listener);  // above every raise's place: heard from the next raise
    }
    void UnregisterListener(Listener* listener) {
        auto it = std::find(eventListeners.begin(), eventListeners.end(), listener);
        if (it == eventListeners.end()) return;
        const std::size_t removed = static_cast<std::size_t>(it - eventListeners.begin());
        eventListeners.erase(it);
        // Entries below a raise's place are still to be called; the one removed from among them
        // shifts the rest down by one. Entries at or above it were called already.
        for (RaiseFrame* f = raising_; f; f = f->outer)
            if (removed < f->next) --f->next;
    }
    std::size_t ListenerCount() const { return eventListeners.size(); }

  private:
    // One raise in progress: the entries below `next` are still to be called.
    struct RaiseFrame {
        std::size_t next;
        RaiseFrame* outer;
    };
    RaiseFrame* raising_ = nullptr;  // the innermost raise in progress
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
    std::shared_ptr<Channel> registeredWith_;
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
