/*
 * Copies the kernel's mount table into plain values and watches it for changes, both through
 * libmount. ReadMountTable parses the table anew at each call, and its result holds no pointers
 * into libmount's memory. MountWatcher shares nothing with it: its descriptor tells an event loop
 * when to look, TakeChanges clears what is pending, and a new read then gives the current table.
 */
#include "platform/posix/MountTable.h"

#include <libmount.h>
#include <sys/sysmacros.h>

namespace platform::posix {

namespace {

struct TableRelease {
    void operator()(libmnt_table* table) const { mnt_unref_table(table); }
};
using Table = std::unique_ptr<libmnt_table, TableRelease>;

struct IterRelease {
    void operator()(libmnt_iter* iter) const { mnt_free_iter(iter); }
};

// libmount gives null for a field an entry lacks, and a std::string must not be built from null.
const char* OrEmpty(const char* text) { return text ? text : ""; }

std::vector<MountedFileSystem> Entries(libmnt_table* table) {
    std::vector<MountedFileSystem> entries;
    const std::unique_ptr<libmnt_iter, IterRelease> iter(mnt_new_iter(MNT_ITER_FORWARD));
    libmnt_fs* fs = nullptr;
    while (iter && mnt_table_next_fs(table, iter.get(), &fs) == 0) {
        const dev_t device = mnt_fs_get_devno(fs);
        entries.push_back({mnt_fs_get_id(fs), OrEmpty(mnt_fs_get_source(fs)),
                           OrEmpty(mnt_fs_get_target(fs)), OrEmpty(mnt_fs_get_fstype(fs)),
                           major(device), minor(device)});
    }
    return entries;
}

}  // namespace

std::vector<MountedFileSystem> ReadMountTable() {
    const Table table(mnt_new_table());
    // A table that cannot be read gives the same empty list as one without entries.
    if (!table || mnt_table_parse_file(table.get(), "/proc/self/mountinfo") != 0) return {};
    return Entries(table.get());
}

void MountWatcher::Release::operator()(libmnt_monitor* monitor) const {
    mnt_unref_monitor(monitor);
}

MountWatcher::MountWatcher() : monitor_(mnt_new_monitor()) {
    // Watching needs /proc/self/mountinfo; without it nothing is watched.
    if (monitor_ && (mnt_monitor_enable_kernel(monitor_.get(), 1) != 0 ||
                     mnt_monitor_get_fd(monitor_.get()) < 0))
        monitor_.reset();
}

int MountWatcher::Fd() const { return monitor_ ? mnt_monitor_get_fd(monitor_.get()) : -1; }

bool MountWatcher::TakeChanges() {
    if (!monitor_) return false;
    // Several changes may be pending; they are all taken and reported as one.
    bool changed = false;
    while (mnt_monitor_next_change(monitor_.get(), nullptr, nullptr) == 0) changed = true;
    return changed;
}

}  // namespace platform::posix
