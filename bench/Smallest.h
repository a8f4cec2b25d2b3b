#pragma once
// The benchmarks' --smallest, given first: one round at the smallest size and
// the shortest idle times, for the test command, which sees only that a
// benchmark completes and prints its lines.
#include <cstring>

namespace bench {

// Whether argv asks for the smallest run; the option is taken out of argv.
inline bool TakeSmallest(int& argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--smallest") != 0) return false;
    for (int i = 1; i < argc; ++i) argv[i] = argv[i + 1];
    --argc;
    return true;
}

}  // namespace bench
