#pragma once
// A fuzzer's invariant: when it does not hold, the input is a finding. It aborts with the
// broken rule so libFuzzer saves the input as a crash, also in builds without assertions.

#include <cstdio>
#include <cstdlib>

#define KT_FUZZ_CHECK(condition, rule)                                                 \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: broken: %s (%s)\n", __FILE__, __LINE__, rule, \
                         #condition);                                                  \
            std::abort();                                                              \
        }                                                                              \
    } while (false)
