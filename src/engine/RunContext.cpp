/*
 * Keeps one process-wide pointer to the innermost context and links the contexts through
 * previous_. Construction swaps the new context in and remembers the one before; destruction
 * removes the parts and puts that one back. Holding, adopting and forgetting a part go through
 * Put, while Lookup searches the context's own list before it asks the next one out. Each context
 * guards its parts and its choice of log with its own lock.
 */
#include "engine/RunContext.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"

namespace engine {

namespace {

std::atomic<RunContext*> current{nullptr};

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // A failed demangle leaves null, so the raw name serves; free accepts null as well.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace

RunContext* RunContext::Install(RunContext* context) {
    return current.exchange(context);
}

RunContext::~RunContext() {
    if (current.load() != this) {
        std::fputs("RunContext: contexts must end in the reverse order they were made\n", stderr);
        std::abort();
    }
    // The last made goes first: a part may use the ones made before it as it goes.
    while (!parts_.empty()) {
        Part last = parts_.back();
        // Popped before it is destroyed: a destructor that looks up its own type no longer finds
        // itself here, and a part it adds is taken by a later pass of the loop.
        parts_.pop_back();
        if (last.destroy != nullptr) {
            last.destroy(last.part);
        }
    }
    current.store(previous_);
}

RunContext* RunContext::Installed() {
    return current.load();
}

RunContext& RunContext::Current() {
    if (RunContext* context = current.load()) {
        return *context;
    }
    std::fputs("RunContext: read with no run context made; a test or tool must make one\n", stderr);
    std::abort();
}

Log& RunContext::TheLog() {
    // Held while the outer context is asked, so these locks are taken from the inner context
    // outwards.
    std::lock_guard lock(lock_);
    if (log_ == nullptr) {
        if (previous_ != nullptr) {
            log_ = &previous_->TheLog();
        } else {
            ownLog_ = std::make_unique<Log>();
            log_ = ownLog_.get();
        }
    }
    return *log_;
}

Log& RunContext::Hold(Log& log) {
    std::lock_guard lock(lock_);
    log_ = &log;
    return log;
}

void* RunContext::Lookup(const std::type_info& type) {
    {
        std::lock_guard lock(lock_);
        auto found = std::find_if(parts_.begin(), parts_.end(),
                                  [&type](const Part& part) { return part.type == type; });
        if (found != parts_.end()) {
            return found->part;
        }
    }
    return previous_ != nullptr ? previous_->Lookup(type) : nullptr;
}

void RunContext::Put(const std::type_info& type, void* part, Destroy destroy) {
    Part gone{type, nullptr, nullptr};
    {
        std::lock_guard lock(lock_);
        auto found = std::find_if(parts_.begin(), parts_.end(),
                                  [&type](const Part& entry) { return entry.type == type; });
        if (found != parts_.end()) {
            gone = *found;
            parts_.erase(found);
        }
        if (part != nullptr) {
            // A replacement goes to the end and so counts as the newest part when the context
            // ends.
            parts_.push_back(Part{type, part, destroy});
        }
    }
    // Outside the lock: the part going may read the context as it goes.
    if (gone.destroy != nullptr) {
        gone.destroy(gone.part);
    }
}

void RunContext::Missing(const std::type_info& type) {
    const std::string line = "RunContext: no run context has a " + TypeName(type);
    // On stderr too: a test's log is often quiet.
    std::fprintf(stderr, "%s\n", line.c_str());
    TheLog().Error(line);
    std::abort();
}

}  // namespace engine
