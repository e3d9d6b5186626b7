#pragma once
// A progress that cancels the work at its n-th step call, for tests of
// what a cancelled run leaves behind.
#include "core/progress.h"

namespace tegulor::test {

class CancelAfter : public Progress {
public:
    explicit CancelAfter(int calls) : m_left(calls) {}
    void step(int count) override
    {
        Progress::step(count);
        if (--m_left <= 0)
            cancel();
    }

private:
    int m_left;
};

} // namespace tegulor::test
