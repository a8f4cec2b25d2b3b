/*
 * Probe threads append their results to one mutex-guarded list and then raise an eventfd, whose
 * counter the taker resets before it empties that list.
 */
#include "platform/posix/LabelProbes.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/posix/BlockDevices.h"

namespace platform::posix {

namespace {

struct Found {
    std::mutex mutex;
    std::vector<ProbedLabel> labels;
    const int ready = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
};

// Never destroyed: a thread still waiting for a dead device at exit uses it
// until the process ends.
Found& TheFound() {
    static Found* const found = new Found;
    return *found;
}

}  // namespace

void ProbeLabel(int mountId, const std::string& device) {
    Found& found = TheFound();
    std::thread([&found, probed = ProbedLabel{mountId, device, {}}]() mutable {
        // Read before locking, so a hanging device never holds the mutex.
        probed.label = FileSystemLabel(probed.device);
        {
            const std::lock_guard<std::mutex> lock(found.mutex);
            found.labels.push_back(std::move(probed));
        }
        // Signalled only after the push, so a woken taker finds the label.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(found.ready, &one, sizeof one);
    }).detach();
}

int ProbedLabelsFd() { return TheFound().ready; }

std::vector<ProbedLabel> TakeProbedLabels() {
    Found& found = TheFound();
    std::uint64_t count = 0;
    // Reset before the list is taken: a label pushed in between signals again, at worst causing an
    // empty take, whereas the reverse order could strand it unsignalled.
    [[maybe_unused]] const ssize_t read = ::read(found.ready, &count, sizeof count);
    const std::lock_guard<std::mutex> lock(found.mutex);
    return std::exchange(found.labels, {});
}

}  // namespace platform::posix
