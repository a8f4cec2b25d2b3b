// Files on Linux. "No sharing" is an exclusive, non-blocking flock: every
// copy of this program takes it, so two of them never use one file at once.
// Reads shared with other readers take a shared one.
#include "platform/SystemFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "platform/posix/PosixApi.h"

namespace platform::system_file {

namespace {

// Reads errno, so it must come straight after the failed call, before another call can overwrite
// it.
[[noreturn]] void ThrowLastError() { throw FileError(posix::CauseOfError(errno)); }

int Descriptor(Handle file) { return static_cast<int>(file); }

// Looked at on each Open: files already open keep the kind of lock they took.
std::atomic<bool> readsShared{false};

}  // namespace

void ShareReads() { readsShared = true; }

Handle Open(const std::wstring& path) {
    const int fd = posix::OpenRegularFile(posix::LocalPath(path), O_RDONLY);
    if (fd < 0) return kNoHandle;
    // The lock belongs to this one opening of the file, so a second Open of the same path
    // conflicts even within this process, unless both are shared. It goes when the descriptor is
    // closed.
    if (::flock(fd, (readsShared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        ::close(fd);
        return kNoHandle;
    }
    return fd;
}

void* AllocateMediumBuffer(std::size_t count) {
    return std::aligned_alloc(kMediumAlignment, count);
}

void FreeMediumBuffer(void* buffer) { std::free(buffer); }

// One successful read call, which may bring fewer bytes than count; 0 means the end of the file
// when count is not 0.
std::size_t Read(Handle file, void* buffer, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(Descriptor(file), buffer, count);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) ThrowLastError();
    }
}

// May write fewer bytes than count, for instance when the disk fills up midway, so the caller has
// to compare the result.
std::size_t Write(Handle file, const void* data, std::size_t count) {
    for (;;) {
        const ssize_t put = ::write(Descriptor(file), data, count);
        if (put >= 0) return static_cast<std::size_t>(put);
        if (errno != EINTR) ThrowLastError();
    }
}

void Sync(Handle file) {
    if (::fsync(Descriptor(file)) != 0) ThrowLastError();
}

// EINTR is not retried as in Read: the number is already free, and a second close could hit a file
// another thread has just opened.
void Close(Handle file) {
    // The descriptor is released even when close reports an error.
    if (::close(Descriptor(file)) != 0 && errno != EINTR) ThrowLastError();
}

std::uint64_t Position(Handle file) {
    const off_t position = ::lseek(Descriptor(file), 0, SEEK_CUR);
    if (position < 0) ThrowLastError();
    return static_cast<std::uint64_t>(position);
}

std::uint64_t Length(Handle file) {
    struct stat info {};
    if (::fstat(Descriptor(file), &info) != 0) ThrowLastError();
    return static_cast<std::uint64_t>(info.st_size);
}

// The offset may be negative. A target before the start of the file fails with EINVAL, which is
// thrown as BadSeek, and the position stays as it was.
void MoveBy(Handle file, std::int64_t offset) {
    if (::lseek(Descriptor(file), static_cast<off_t>(offset), SEEK_CUR) < 0) ThrowLastError();
}

// Only the pair identifies a file, since inode numbers repeat across devices. Two hard links to
// one file give the same pair.
void IdentityOf(Handle file, std::uint64_t& volume, std::uint64_t& index) {
    struct stat info {};
    if (::fstat(Descriptor(file), &info) != 0) ThrowLastError();
    volume = static_cast<std::uint64_t>(info.st_dev);
    index = static_cast<std::uint64_t>(info.st_ino);
}

}  // namespace platform::system_file

namespace platform::posix {

FileErrorCause CauseOfError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return FileErrorCause::DiskFull;
    case EIO: return FileErrorCause::HardIO;
    case EACCES:
    case EPERM:
    case EROFS: return FileErrorCause::AccessDenied;
    case EBADF: return FileErrorCause::InvalidFile;
    case EINVAL:
    case ESPIPE: return FileErrorCause::BadSeek;
    case EWOULDBLOCK: return FileErrorCause::LockViolation;
    default: return FileErrorCause::Generic;
    }
}

int OpenRegularFile(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return -1;
    struct stat info {};
    // The type is checked on the open descriptor, not on the path, so the file checked is the one
    // returned.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // Set after close, which may change errno. As it is not ENOENT, ReadWhole reports a folder
        // or a FIFO as Unusable, not Missing.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace platform::posix
