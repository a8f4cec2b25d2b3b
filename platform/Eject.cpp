// The portable half of the eject: the system's answer waited for on a
// thread of its own, for kEjectWait at most, and checked against what the
// root's path reaches afterwards.
#include "platform/Eject.h"

#include <future>
#include <thread>

namespace platform {

EjectAnswer EjectVolume(const HeldVolume& volume) {
    if (volume.root.empty()) return EjectAnswer::NoWay;
    const auto deadline = std::chrono::steady_clock::now() + kEjectWait;
    std::promise<EjectAnswer> answered;
    std::future<EjectAnswer> answer = answered.get_future();
    // Left to itself if the device hangs: it owns what it uses.
    std::thread([answered = std::move(answered), volume, deadline]() mutable {
        answered.set_value(system_eject::Eject(volume, deadline));
    }).detach();
    if (answer.wait_until(deadline) != std::future_status::ready) return EjectAnswer::InUse;
    const EjectAnswer system = answer.get();
    if (system != EjectAnswer::Ejected) return system;
    // A system may report success and leave the volume where it was.
    return StillReachable(volume) ? EjectAnswer::NoWay : EjectAnswer::Ejected;
}

}  // namespace platform
