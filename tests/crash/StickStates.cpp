/*
 * Turns a record of device writes and flushes into the images a stick might hold after a power
 * cut. SplitIntoUnits cuts the writes into page-sized units and marks where each flush interval
 * begins; CrashStates lists which units, whole or torn, survive in each state; Rebuild lays those
 * units over a base image. A state refers to units by index, so it has meaning only with the
 * recording it was made from.
 */
#include "crash/StickStates.h"

#include <algorithm>
#include <random>

namespace crash {

namespace {

constexpr std::uint64_t kPageBytes = 4096;
constexpr std::size_t kSectorBytes = 512;

// The units before the interval, and those of it that keep says, named by
// what the device kept of the interval: the device offsets of its units.
StickState WithSubset(const Recording& recording, std::size_t interval,
                      const std::vector<bool>& keep, const std::string& how) {
    // keep holds one flag per unit of the interval, so its index plus first gives the index in the
    // whole recording.
    const std::size_t first = recording.intervalStart[interval];
    std::string kept;
    std::string lost;
    for (std::size_t i = 0; i < keep.size(); ++i)
        (keep[i] ? kept : lost) += " " + std::to_string(recording.units[first + i].offset);
    StickState state =
        PrefixState(first, "the " + std::to_string(first) + " units before flush interval " +
                               std::to_string(interval) + " and, of its units (" + how +
                               "), those at" + kept + " but not at" + lost);
    for (std::size_t i = 0; i < keep.size(); ++i)
        if (keep[i]) state.kept.push_back({first + i, recording.units[first + i].bytes.size()});
    return state;
}

}  // namespace

Recording SplitIntoUnits(const std::vector<testing_support::DeviceEvent>& events) {
    Recording recording;
    recording.intervalStart.push_back(0);
    for (const testing_support::DeviceEvent& event : events) {
        if (event.flush) {
            // Every flush is counted, but a boundary equal to the last one is not added, so no
            // interval is empty.
            ++recording.flushes;
            // Flushes with no write between them make no interval.
            if (recording.intervalStart.back() != recording.units.size())
                recording.intervalStart.push_back(recording.units.size());
            continue;
        }
        ++recording.writes;
        for (std::size_t at = 0; at < event.bytes.size();) {
            const std::uint64_t offset = event.offset + at;
            // Pages are counted from the start of the device, not of the write: 6000 bytes at
            // offset 1000 become 3096 bytes at 1000 and 2904 at 4096.
            const std::size_t inPage =
                std::min<std::size_t>(event.bytes.size() - at, kPageBytes - offset % kPageBytes);
            recording.units.push_back({offset, event.bytes.substr(at, inPage)});
            at += inPage;
        }
    }
    // Writes after the last flush form a final interval, closed here so that units.size() ends the
    // list. Without units the list stays at its single 0.
    if (recording.intervalStart.back() != recording.units.size())
        recording.intervalStart.push_back(recording.units.size());
    return recording;
}

std::size_t FlushedUnits(const std::vector<testing_support::DeviceEvent>& events) {
    std::size_t units = 0;
    std::size_t flushed = 0;
    for (const testing_support::DeviceEvent& event : events) {
        if (event.flush) {
            flushed = units;
            continue;
        }
        // Splitting each event alone gives the same units as splitting the whole record, since a
        // cut depends only on that event's offset and length. Without a flush the result is 0.
        units += SplitIntoUnits({event}).units.size();
    }
    return flushed;
}

StickState PrefixState(std::size_t units, std::string how) {
    StickState state{std::move(how), {}};
    // SIZE_MAX stands for the whole unit; Rebuild cuts it down to the unit's real size.
    for (std::size_t i = 0; i < units; ++i) state.kept.push_back({i, SIZE_MAX});
    return state;
}

std::vector<StickState> CrashStates(const Recording& recording, const StateBounds& bounds) {
    std::vector<StickState> states;
    const std::size_t count = recording.units.size();
    // k runs up to count itself, so the empty and the complete recording are both states; the last
    // has no next unit to tear.
    for (std::size_t k = 0; k <= count; ++k) {
        states.push_back(PrefixState(k, "the first " + std::to_string(k) + " units"));
        if (k == count) break;
        const std::size_t size = recording.units[k].bytes.size();
        for (const std::size_t torn : {kSectorBytes, size / 2}) {
            // A tear must leave a real part: a 4096-byte unit is torn at 512 and 2048, a 512-byte
            // one only at 256, a single byte not at all.
            if (torn == 0 || torn >= size) continue;
            StickState state = PrefixState(k, "the first " + std::to_string(k) + " units and " +
                                                  std::to_string(torn) + " bytes of the next (at " +
                                                  std::to_string(recording.units[k].offset) + ")");
            state.kept.push_back({k, torn});
            states.push_back(std::move(state));
        }
    }
    // One generator serves all intervals in turn, so the same seed, bounds and recording give the
    // same subsets again.
    std::mt19937 random(bounds.seed);
    for (std::size_t interval = 0; interval + 1 < recording.intervalStart.size(); ++interval) {
        const std::size_t n =
            recording.intervalStart[interval + 1] - recording.intervalStart[interval];
        // A lone unit is either kept or lost, and the prefixes above already hold both cases.
        if (n < 2) continue;
        if (n <= bounds.everySubsetUpTo) {
            // Bit i of mask keeps unit i: with n = 3, mask 5 keeps units 0 and 2. The shift needs
            // n below 32, which limits everySubsetUpTo.
            for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
                std::vector<bool> keep(n);
                for (std::size_t i = 0; i < n; ++i) keep[i] = (mask >> i & 1u) != 0;
                states.push_back(WithSubset(recording, interval, keep, "every subset"));
            }
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) {
            std::vector<bool> allBut(n, true);
            allBut[i] = false;
            states.push_back(WithSubset(recording, interval, allBut, "one lost"));
            std::vector<bool> only(n, false);
            only[i] = true;
            states.push_back(WithSubset(recording, interval, only, "one kept"));
        }
        for (std::size_t drawn = 0; drawn < bounds.randomSubsets; ++drawn) {
            std::vector<bool> keep(n);
            for (std::size_t i = 0; i < n; ++i) keep[i] = (random() & 1u) != 0;
            states.push_back(WithSubset(recording, interval, keep, "a random subset"));
        }
    }
    return states;
}

std::string Rebuild(const std::string& base, const Recording& recording, const StickState& state) {
    std::string image = base;
    for (const StickState::Kept& kept : state.kept) {
        const Unit& unit = recording.units[kept.unit];
        const std::size_t bytes = std::min(kept.bytes, unit.bytes.size());
        // A unit past the end of the image lengthens it, and any gap is filled with zero bytes.
        // Where units overlap, the later one in kept wins, so their order matters.
        if (unit.offset + bytes > image.size()) image.resize(unit.offset + bytes);
        image.replace(unit.offset, bytes, unit.bytes, 0, bytes);
    }
    return image;
}

}  // namespace crash
