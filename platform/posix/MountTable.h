#pragma once
// The kernel's mount table through libmount: read whole, and watched for
// changes without polling.
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/VolumeRules.h"

struct libmnt_monitor;

namespace platform::posix {

// The mount table of this process's mount namespace.
std::vector<MountedFileSystem> ReadMountTable();

// Watches the kernel's mount table. Its file descriptor becomes readable when
// the table changes; any event loop can wait on it.
class MountWatcher {
public:
    MountWatcher();
    // -1 when the table cannot be watched (no /proc): then nothing changes.
    int Fd() const;
    // Takes every pending change; true when there was one.
    bool TakeChanges();

private:
    struct Release {
        void operator()(libmnt_monitor* monitor) const;
    };
    std::unique_ptr<libmnt_monitor, Release> monitor_;
};

}  // namespace platform::posix
