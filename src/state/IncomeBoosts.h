#pragma once
// The income boosts, as the hub sees it: started last of the chain, after the barrier, so the
// boosts catch up on the time away with every station in place. The boost manager implements
// it.

namespace state {

class IncomeBoosts {
public:
    virtual ~IncomeBoosts() = default;

    virtual void Initialize() = 0;
};

}  // namespace state
