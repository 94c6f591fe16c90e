#pragma once
// What a loader hands back: the value it read, or in words the first fault that stopped it.
// Every reader of files and answers returns this one shape; nothing throws across it.

#include <optional>
#include <string>
#include <utility>

namespace engine {

template <class T>
struct Result {
    std::optional<T> value;  // set exactly when the input was taken
    std::string error;       // the first fault found, empty on success

    static Result Refused(std::string why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
};

}  // namespace engine
