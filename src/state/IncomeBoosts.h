#pragma once
// The income boosts, as the hub sees it: started last of the chain, after the barrier, so the
// boosts catch up on the time away with every station in place. The boost manager implements
// it.

#include <cstdint>

namespace state {

class IncomeBoosts {
public:
    virtual ~IncomeBoosts() = default;

    virtual void Initialize() = 0;

    // The whole-number income multiplier the counter applies to every delivery; 1 when no
    // boost runs.
    virtual int32_t TotalEffective() const = 0;
};

}  // namespace state
