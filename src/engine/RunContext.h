#pragma once
// What one run of the game works on, found by type: its log, and the parts the layers above add
// (the running scene, the string table, the framework context, the ad networks, the ad
// managers' state). The context lives in the engine so that every layer can read its own part
// from it without knowing the others.
//
// A context is current from its construction to its end, and contexts nest: a context adds its
// parts over those of the one it is made in, and reads see through to them. main() makes one
// for the program's log and the game scene one for each run over it; every test and tool makes
// its own. A part is either held (made by someone else, and it must outlive the context) or
// owned (made in the context, as the ad managers make their state on first use, and gone with
// it before the held parts, the last made first). Reading with no context, or a part that no
// context has, is a fault of the program: it says which and aborts.

#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine {

class RunContext {
public:
    // Holds every one of `parts`. A Log among them is the context's log; without one the context
    // writes to the log of the context it is made in, or with none to a stderr log of its own.
    template <class... Parts>
    explicit RunContext(Parts&... parts) : previous_(Install(this)) {
        (Hold(parts), ...);
    }
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // The innermost context; aborts when there is none.
    static RunContext& Current();
    // The innermost context, or null: for a part that has a default of its own when no run
    // chose one (how amounts are written).
    static RunContext* Installed();

    Log& TheLog();

    // The part of type T, this context's or else that of the one it was made in; aborts when
    // there is none.
    template <class T>
    T& Get() {
        if (T* part = Find<T>()) {
            return *part;
        }
        Missing(typeid(T));  // does not return
    }

    // The same, or null.
    template <class T>
    T* Find() {
        return static_cast<T*>(Lookup(typeid(T)));
    }

    // Makes `part` (not owned) the context's T, in place of any T it had.
    template <class T>
    T& Hold(T& part) {
        Put(typeid(T), const_cast<void*>(static_cast<const void*>(&part)), nullptr);
        return part;
    }
    Log& Hold(Log& log);

    // Makes the context own `part` as its T until the context ends (or forgets it).
    template <class T>
    T& Adopt(std::unique_ptr<T> part) {
        T* raw = part.get();
        Put(typeid(T), const_cast<void*>(static_cast<const void*>(raw)),
            [](void* p) { delete static_cast<T*>(p); });
        part.release();
        return *raw;
    }
    template <class T, class... Args>
    T& Make(Args&&... args) {
        return Adopt(std::make_unique<T>(std::forward<Args>(args)...));
    }

    // Drops this context's T; an owned one is destroyed.
    template <class T>
    void Forget() {
        Put(typeid(T), nullptr, nullptr);
    }

private:
    using Destroy = void (*)(void*);
    struct Part {
        std::type_index type;
        void* part;
        Destroy destroy;
    };

    static RunContext* Install(RunContext* context);
    void* Lookup(const std::type_info& type);
    // Null `part` only removes.
    void Put(const std::type_info& type, void* part, Destroy destroy);
    [[noreturn]] void Missing(const std::type_info& type);

    RunContext* previous_;
    std::unique_ptr<Log> ownLog_;
    Log* log_ = nullptr;
    std::mutex lock_;
    std::vector<Part> parts_;
};

}  // namespace engine
