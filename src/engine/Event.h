#pragma once
// A notification with zero or one argument (cash changed, a popup closed). Listeners are
// called in the order they were added. A listener may add or remove listeners, itself
// included, while the event is being raised: a removed one is not called again, an added one
// waits for the next raise.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

// Issued by Event::Add, never 0, so 0 can stand for "not listening".
using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId Add(Listener listener) {
        const ListenerId id = nextId_++;
        // A deque keeps the listener that is running in place while others are appended.
        entries_.push_back(Entry{id, std::move(listener), false});
        ++live_;
        return id;
    }

    // False when the id is not listening (never issued, or removed already).
    bool Remove(ListenerId id) {
        for (Entry& entry : entries_) {
            if (entry.id == id && !entry.removed) {
                entry.removed = true;
                --live_;
                Purge();
                return true;
            }
        }
        return false;
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!entries_[i].removed && entries_[i].listener) {
                entries_[i].listener(args...);
            }
        }
        --raising_;
        Purge();
    }

    bool HasListeners() const { return live_ > 0; }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool removed;
    };

    // Removed entries stay in place until no raise is walking over them.
    void Purge() {
        if (raising_ == 0) {
            std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
        }
    }

    std::deque<Entry> entries_;
    std::size_t live_ = 0;
    int raising_ = 0;
    ListenerId nextId_ = 1;
};

}  // namespace engine
