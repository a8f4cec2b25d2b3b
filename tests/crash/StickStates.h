#pragma once
// What a stick may hold after a power cut, rebuilt from the record of what
// reached its device: the device keeps every write before a flush that has
// ended, and of the writes since the last one any part, in any order (each
// page of a write on its own, a page torn after its first sector or half).
#include <cstdint>
#include <string>
#include <vector>

#include "support/posix/RecordedStick.h"

namespace crash {

// One page's part of a write: what a device may keep or lose on its own.
struct Unit {
    std::uint64_t offset = 0;
    std::string bytes;
};

struct Recording {
    std::vector<Unit> units;
    // Where each flush interval begins in units, and units.size() last: the
    // units of interval i are [intervalStart[i], intervalStart[i + 1]).
    std::vector<std::size_t> intervalStart;
    std::size_t writes = 0;
    std::size_t flushes = 0;
};

Recording SplitIntoUnits(const std::vector<testing_support::DeviceEvent>& events);

// The first units that the last flush of events had put on the medium.
std::size_t FlushedUnits(const std::vector<testing_support::DeviceEvent>& events);

// A state of the stick: the base image with these units written in this
// order, each in full or only its first bytes.
struct StickState {
    std::string how;
    struct Kept {
        std::size_t unit;
        std::size_t bytes;
    };
    std::vector<Kept> kept;
};

struct StateBounds {
    // An interval of at most this many units is tried in every subset of its
    // units; a larger one with each unit left out, each kept alone and
    // randomSubsets subsets drawn with the seed.
    std::size_t everySubsetUpTo = 8;
    std::size_t randomSubsets = 64;
    unsigned seed = 24;
};

// Every prefix of the units; each prefix with its next unit torn after 512
// bytes and after half; and in each interval, after every unit before it,
// the interval's units kept in part as the bounds say.
std::vector<StickState> CrashStates(const Recording& recording, const StateBounds& bounds);

// The first `units` units, in full.
StickState PrefixState(std::size_t units, std::string how);

// The base image with the state's units written.
std::string Rebuild(const std::string& base, const Recording& recording, const StickState& state);

}  // namespace crash
