// Loses one block of memory on purpose. The sanitized test build runs it under the leak
// suppressions the tests use, to show that a leak in the game's own code is still reported.

#include <cstdio>

namespace {

// Kept out of line, so the lost address is gone from the stack by the time the check runs.
__attribute__((noinline)) void LoseABlockOnPurpose() {
    char* volatile lost = new char[96];
    lost[0] = 1;
}

}  // namespace

int main() {
    LoseABlockOnPurpose();
    std::puts("LeakProbe: 96 bytes lost on purpose");
    return 0;
}
