// The held destination on Linux: the root folder's descriptor, its device and
// inode, and the id of the mount it lies on, which must be the removable
// volume mounted at the root's path. Names are resolved beneath the
// descriptor with openat2, refusing links and other mounts; a kernel without
// openat2 gets the same rules one path component at a time.
#include "platform/Destination.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include "platform/posix/MountTable.h"
#include "platform/posix/PosixApi.h"
#include "platform/posix/Volumes.h"

namespace platform {

namespace {

constexpr int kNoFd = -1;
// O_NONBLOCK: a FIFO with no reader fails at once instead of waiting for one.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// A descriptor closed with its owner.
class Fd {
public:
    explicit Fd(int fd = kNoFd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : fd_(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = other.Release();
        }
        return *this;
    }
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, kNoFd); }
    void Reset() {
        if (fd_ != kNoFd) ::close(std::exchange(fd_, kNoFd));
    }

private:
    int fd_;
};

// Where a folder is: its file, and the mount it was reached through.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t mountId = 0;  // 0 where the kernel does not tell
};

bool IdentityOf(int fd, FolderIdentity& identity) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &info) != 0) return false;
    identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    identity.inode = info.stx_ino;
    identity.mountId = (info.stx_mask & STATX_MNT_ID) ? info.stx_mnt_id : 0;
    return true;
}

// A file system whose server has gone (FUSE: "transport endpoint is not
// connected") fails here, although stat may still answer from the cache.
bool Answers(int fd) {
    struct statvfs info {};
    return ::fstatvfs(fd, &info) == 0;
}

// The mount of the removable volume at the root's mount point now, if the
// folder held is that volume's (not the bare folder a pulled stick leaves, nor
// what a link in its place leads to). A kernel that tells no mount id: the
// folder must lie on that mount's device.
std::optional<posix::MountedFileSystem> HeldVolumeMount(const std::string& mountPoint,
                                                        const FolderIdentity& held) {
    const std::vector<posix::MountedFileSystem> table = posix::ReadMountTable();
    const std::optional<posix::Volume> volume = posix::RemovableVolumeAt(table, mountPoint);
    if (!volume) return std::nullopt;
    const auto mount = std::find_if(table.begin(), table.end(),
                                    [&](const auto& m) { return m.id == volume->mountId; });
    if (mount == table.end()) return std::nullopt;
    const bool same = held.mountId != 0 ? held.mountId == static_cast<std::uint64_t>(mount->id)
                                        : held.device == makedev(mount->major, mount->minor);
    if (!same) return std::nullopt;
    return *mount;
}

// A file system served from user space over a block device (fuseblk:
// ntfs-3g, exfat-fuse) reads that device through the device's own cache,
// which dropping a file's pages does not reach. Its device, opened to drop
// that cache before each read-back; only root may (BLKFLSBUF), so for
// others it stays closed and their read-back may be served from that cache.
Fd BlockDeviceBehind(const posix::MountedFileSystem& mount) {
    if (mount.fsType != "fuseblk") return Fd();
    Fd device(::open(mount.source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (device.Get() == kNoFd || ::fstat(device.Get(), &info) != 0 || !S_ISBLK(info.st_mode) ||
        info.st_rdev != makedev(mount.major, mount.minor) ||
        ::ioctl(device.Get(), BLKFLSBUF, 0) != 0)
        return Fd();
    return device;
}

}  // namespace

struct Destination::Impl {
    Fd root;
    std::string path;
    FolderIdentity identity;
    Fd blockDevice;  // a fuseblk volume's, for root only (BlockDeviceBehind)

    bool OnHeldVolume(const struct stat& info) const { return info.st_dev == identity.device; }

    // The path resolved beneath the root, links and other mounts refused.
    int OpenBeneath(const std::string& relative, int flags, mode_t mode) const {
        open_how how{};
        how.flags = static_cast<std::uint64_t>(flags);
        how.mode = (flags & O_CREAT) ? mode : 0;
        how.resolve =
            RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
        for (;;) {
            const long fd = ::syscall(SYS_openat2, root.Get(), relative.c_str(), &how, sizeof how);
            if (fd >= 0) return static_cast<int>(fd);
            if (errno == EINTR) continue;
            if (errno == ENOSYS || errno == EPERM) return OpenByComponents(relative, flags, mode);
            return kNoFd;
        }
    }

    // The same rules on a kernel without openat2: each folder part opened
    // without following a link and checked to be on the held volume.
    int OpenByComponents(const std::string& relative, int flags, mode_t mode) const {
        Fd folder(::fcntl(root.Get(), F_DUPFD_CLOEXEC, 0));
        std::size_t begin = 0;
        for (;;) {
            const std::size_t end = relative.find('/', begin);
            const std::string part = relative.substr(begin, end - begin);
            if (part.empty() || part == "." || part == "..") {
                errno = EXDEV;
                return kNoFd;
            }
            if (end == std::string::npos)
                return ::openat(folder.Get(), part.c_str(), flags | O_NOFOLLOW, mode);
            Fd next(::openat(folder.Get(), part.c_str(),
                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat info {};
            if (next.Get() == kNoFd || ::fstat(next.Get(), &info) != 0 || !OnHeldVolume(info)) {
                errno = EXDEV;
                return kNoFd;
            }
            folder = std::move(next);
            begin = end + 1;
        }
    }

    // The folder that holds the name, and the name's last part.
    std::pair<Fd, std::string> ParentOf(const std::wstring& name) const {
        const std::string relative = posix::LocalPath(name);
        const std::size_t slash = relative.rfind('/');
        if (slash == std::string::npos)
            return {Fd(::fcntl(root.Get(), F_DUPFD_CLOEXEC, 0)), relative};
        return {Fd(OpenBeneath(relative.substr(0, slash), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0)),
                relative.substr(slash + 1)};
    }

    // What stands at the last part in folder, without following a link.
    Entry Look(int folder, const std::string& last) const {
        Entry entry;
        if (folder == kNoFd || last.empty() || last == "." || last == "..") return entry;
        struct stat info {};
        if (::fstatat(folder, last.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) entry.kind = Entry::Kind::Free;
            return entry;
        }
        if (!S_ISREG(info.st_mode) || !OnHeldVolume(info)) return entry;
        entry.kind = Entry::Kind::RegularFile;
        entry.allocatedBytes = static_cast<std::uint64_t>(info.st_blocks) * 512;
        entry.linkedElsewhere = info.st_nlink > 1;
        return entry;
    }

    // Whether the file just opened can take this run's file: a regular file
    // of the held volume, and no other opener holds its lock, which is then
    // ours. Whether it could be opened for writing is the open's own answer
    // (no right to write it: EACCES). errno says why not.
    bool Takes(int file, struct stat& info) const {
        if (file == kNoFd || ::fstat(file, &info) != 0) return false;
        if (!S_ISREG(info.st_mode) || !OnHeldVolume(info)) {
            errno = EINVAL;
            return false;
        }
        return ::flock(file, LOCK_EX | LOCK_NB) == 0;
    }

    // The write's question asked without writing: a free name's folder must
    // let this user make a file, an existing file must open for writing (not
    // emptied) and take the lock (released when it closes).
    bool Writable(int folder, const std::string& last, Entry::Kind kind) const {
        if (kind == Entry::Kind::Free)
            return ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0;
        if (kind != Entry::Kind::RegularFile) return false;
        const Fd file(::openat(folder, last.c_str(), O_WRONLY | O_NOFOLLOW | kOpenFlags));
        struct stat info {};
        return Takes(file.Get(), info);
    }

    // The regular file just opened at name, which other names share, taken
    // from that name (its other names keep it) and made afresh there.
    int MakeAfresh(int file, const std::wstring& name, int flags) const {
        const auto [folder, last] = ParentOf(name);
        struct stat opened {};
        struct stat named {};
        const bool same = folder.Get() != kNoFd && ::fstat(file, &opened) == 0 &&
                          ::fstatat(folder.Get(), last.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                          named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
        ::close(file);
        if (!same || ::unlinkat(folder.Get(), last.c_str(), 0) != 0) return kNoFd;
        return OpenBeneath(posix::LocalPath(name), flags | O_EXCL, 0666);
    }
};

Destination::Destination() : impl_(std::make_unique<Impl>()) {}

Destination::~Destination() = default;

bool Destination::Hold(const std::wstring& root) {
    Impl& impl = *impl_;
    impl.path = posix::LocalPath(root);
    impl.root = Fd(::open(impl.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    impl.blockDevice.Reset();
    std::optional<posix::MountedFileSystem> mount;
    if (impl.root.Get() != kNoFd && IdentityOf(impl.root.Get(), impl.identity) &&
        Answers(impl.root.Get()))
        mount = HeldVolumeMount(posix::MountPointOf(root), impl.identity);
    if (!mount) {
        impl.root.Reset();
        return false;
    }
    impl.blockDevice = BlockDeviceBehind(*mount);
    return true;
}

namespace {

// A path reaches only mounts that are still attached (a lazily unmounted one
// is not), and a held descriptor keeps its mount's id from going to another
// mount: the same mount id means the volume is still mounted here.
bool PathReaches(const std::string& path, const FolderIdentity& held) {
    const Fd fresh(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    FolderIdentity now;
    if (fresh.Get() == kNoFd || !IdentityOf(fresh.Get(), now)) return false;
    return now.device == held.device && now.inode == held.inode && now.mountId == held.mountId;
}

}  // namespace

bool Destination::StillHeld() const {
    const Impl& impl = *impl_;
    if (impl.root.Get() == kNoFd || !Answers(impl.root.Get())) return false;
    return PathReaches(impl.path, impl.identity);
}

HeldVolume Destination::Volume() const {
    const Impl& impl = *impl_;
    if (impl.root.Get() == kNoFd) return {};
    return {posix::WidePath(impl.path), impl.identity.device, impl.identity.inode,
            impl.identity.mountId};
}

bool StillReachable(const HeldVolume& volume) {
    if (volume.root.empty()) return false;
    FolderIdentity held;
    held.device = static_cast<dev_t>(volume.device);
    held.inode = static_cast<ino_t>(volume.node);
    held.mountId = volume.mount;
    return PathReaches(posix::LocalPath(volume.root), held);
}

bool Destination::FreeRoom(Room& room) const {
    struct statvfs info {};
    if (impl_->root.Get() == kNoFd || ::fstatvfs(impl_->root.Get(), &info) != 0) return false;
    room.unitBytes = info.f_frsize;
    room.freeUnits = info.f_bavail;
    // A file system that keeps no count of file entries (FAT) reports none.
    room.freeEntries = info.f_files > 0 ? info.f_favail : Room::kUncounted;
    room.readOnly = (info.f_flag & ST_RDONLY) != 0;
    return room.unitBytes > 0;
}

Destination::Entry Destination::Look(const std::wstring& name) const {
    const auto [folder, last] = impl_->ParentOf(name);
    Entry entry = impl_->Look(folder.Get(), last);
    if (!impl_->Writable(folder.Get(), last, entry.kind)) entry.kind = Entry::Kind::Other;
    return entry;
}

bool Destination::RemoveFile(const std::wstring& name) const {
    const auto [folder, last] = impl_->ParentOf(name);
    switch (impl_->Look(folder.Get(), last).kind) {
    case Entry::Kind::Free: return true;
    case Entry::Kind::RegularFile: return ::unlinkat(folder.Get(), last.c_str(), 0) == 0;
    case Entry::Kind::Other: return false;
    }
    return false;
}

bool Destination::RenameFile(const std::wstring& from, const std::wstring& to) const {
    const auto [fromFolder, fromLast] = impl_->ParentOf(from);
    const auto [toFolder, toLast] = impl_->ParentOf(to);
    if (fromFolder.Get() == kNoFd || toFolder.Get() == kNoFd) return false;
    if (impl_->Look(fromFolder.Get(), fromLast).kind != Entry::Kind::RegularFile ||
        impl_->Look(toFolder.Get(), toLast).kind == Entry::Kind::Other)
        return false;
    return ::renameat(fromFolder.Get(), fromLast.c_str(), toFolder.Get(), toLast.c_str()) == 0;
}

// A file's fsync does not promise its entry in the folder (fsync(2): the
// folder needs one of its own), and a removal or rename touches the folder
// alone. Measured on exfat-fuse: a removal's entry write sits in the block
// device's cache, the freed clusters in the server's memory, until a flush;
// the folder's fsync writes the allocation bitmap and fsyncs the device.
bool Destination::FlushFolderOf(const std::wstring& name) const {
    const auto folder = impl_->ParentOf(name).first;
    return folder.Get() != kNoFd && ::fsync(folder.Get()) == 0;
}

system_file::Handle Destination::OpenBeneath(const std::wstring& name, Access access,
                                             FileErrorCause& failure) const {
    const Impl& held = *impl_;
    if (held.root.Get() == kNoFd) return system_file::kNoHandle;
    int flags = kOpenFlags;
    switch (access) {
    case Access::Write: flags |= O_WRONLY | O_CREAT; break;
    case Access::WriteNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
    // Read past the page cache, neither filling it nor served from it; a file
    // system that takes no direct reads (FUSE without direct I/O on older
    // kernels, and their tmpfs) refuses the open.
    case Access::ReadFromMedium: flags |= O_RDONLY | O_DIRECT; break;
    }
    Fd file(held.OpenBeneath(posix::LocalPath(name), flags, 0666));
    if (file.Get() == kNoFd && errno == EINVAL && (flags & O_DIRECT)) {
        flags &= ~O_DIRECT;
        file = Fd(held.OpenBeneath(posix::LocalPath(name), flags, 0666));
    }
    // Emptied or made afresh only once it is known to be a regular file of the
    // held volume and the lock is ours.
    const auto usable = [&] {
        struct stat info {};
        if (!held.Takes(file.Get(), info)) return false;
        if (access == Access::Write && info.st_nlink > 1) {
            file = Fd(held.MakeAfresh(file.Release(), name, flags));
            return file.Get() != kNoFd && ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0;
        }
        return access != Access::Write || ::ftruncate(file.Get(), 0) == 0;
    };
    if (!usable()) {
        failure = posix::CauseOfError(errno);
        return system_file::kNoHandle;
    }
    if (access == Access::ReadFromMedium) {
        // Read through the page cache, the file's pages (clean: it was flushed
        // before it is read back) are dropped first. Either way the device's
        // own cache below a fuseblk server is dropped: that server reads the
        // device through it. Reads then come from the medium.
        if (!(flags & O_DIRECT)) ::posix_fadvise(file.Get(), 0, 0, POSIX_FADV_DONTNEED);
        if (held.blockDevice.Get() != kNoFd) ::ioctl(held.blockDevice.Get(), BLKFLSBUF, 0);
    }
    return file.Release();
}

}  // namespace platform
