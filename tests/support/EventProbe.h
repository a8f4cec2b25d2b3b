#pragma once
// Whether an event is signalled at this moment, asked through the wait on two
// events with a second one that is always set (the wait prefers the first).
#include "platform/Thread.h"

namespace testing_support {

inline bool IsSignalled(platform::Event& event) {
    static platform::Event alwaysSet;
    alwaysSet.Set();
    return platform::WaitForEither(event, alwaysSet) == 0;
}

}  // namespace testing_support
