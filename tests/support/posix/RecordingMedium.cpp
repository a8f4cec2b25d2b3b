// A medium that records, in order, every write and every flush that reaches
// it: a FUSE file system serving one image file as its file "disk", for a
// loop device to stand on. Usage:
//   ut_recording_medium IMAGE BASE LOG MOUNTPOINT
// (stays in the foreground, one request at a time; unmounting it ends it).
// The writes to "disk" go through to IMAGE. Once anything is written to the
// file "mark", the server copies IMAGE as it is then to BASE, empties LOG
// and from then on appends to LOG one record per write (its offset, length
// and bytes) and one per fsync, which is what the loop driver turns a flush
// of the device into. Since requests are served one at a time, BASE with
// every write of LOG applied is IMAGE at any moment after the mark. A record
// is 'W', the offset and the length (two little-endian 64-bit numbers), then
// the bytes; or 'F' with zero offset and length.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kDisk = "/disk";
constexpr const char* kMark = "/mark";

int imageFd = -1;
int logFd = -1;
std::string basePath;
std::string logPath;

bool AppendRecord(char kind, std::uint64_t offset, const char* bytes, std::uint64_t length) {
    if (logFd < 0) return true;
    char header[17];
    header[0] = kind;
    std::memcpy(header + 1, &offset, 8);
    std::memcpy(header + 9, &length, 8);
    iovec parts[] = {{header, sizeof header}, {const_cast<char*>(bytes), length}};
    const ssize_t total = static_cast<ssize_t>(sizeof header + length);
    return ::writev(logFd, parts, length > 0 ? 2 : 1) == total;
}

// BASE made from IMAGE as it is now, and the log started afresh.
int Mark() {
    const int base = ::open(basePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (base < 0) return -errno;
    std::vector<char> buffer(1 << 20);
    bool copied = true;
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(imageFd, buffer.data(), buffer.size(), at);
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        if (::write(base, buffer.data(), static_cast<std::size_t>(got)) != got) {
            copied = false;
            break;
        }
        at += got;
    }
    ::close(base);
    if (!copied) return -EIO;
    if (logFd >= 0) ::close(logFd);
    logFd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    return logFd >= 0 ? 0 : -errno;
}

int GetAttr(const char* path, struct stat* info, fuse_file_info*) {
    std::memset(info, 0, sizeof *info);
    if (std::strcmp(path, "/") == 0) {
        info->st_mode = S_IFDIR | 0755;
        info->st_nlink = 2;
        return 0;
    }
    struct stat image {};
    if (std::strcmp(path, kDisk) == 0 && ::fstat(imageFd, &image) == 0) {
        info->st_mode = S_IFREG | 0600;
        info->st_nlink = 1;
        info->st_size = image.st_size;
        return 0;
    }
    if (std::strcmp(path, kMark) == 0) {
        info->st_mode = S_IFREG | 0200;
        info->st_nlink = 1;
        return 0;
    }
    return -ENOENT;
}

int ReadDir(const char* path, void* out, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    if (std::strcmp(path, "/") != 0) return -ENOTDIR;
    for (const char* name : {".", "..", kDisk + 1, kMark + 1})
        fill(out, name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    if (std::strcmp(path, kDisk) != 0 && std::strcmp(path, kMark) != 0) return -ENOENT;
    // No page cache of the kernel's on this side: every read and write of the
    // loop device reaches the server when the loop driver makes it.
    file->direct_io = 1;
    return 0;
}

int Read(const char* path, char* buffer, size_t count, off_t offset, fuse_file_info*) {
    if (std::strcmp(path, kDisk) != 0) return 0;
    const ssize_t got = ::pread(imageFd, buffer, count, offset);
    return got < 0 ? -errno : static_cast<int>(got);
}

int Write(const char* path, const char* bytes, size_t count, off_t offset, fuse_file_info*) {
    if (std::strcmp(path, kMark) == 0) {
        const int marked = Mark();
        return marked == 0 ? static_cast<int>(count) : marked;
    }
    if (std::strcmp(path, kDisk) != 0) return -EACCES;
    const ssize_t put = ::pwrite(imageFd, bytes, count, offset);
    if (put < 0) return -errno;
    if (!AppendRecord('W', static_cast<std::uint64_t>(offset), bytes,
                      static_cast<std::uint64_t>(put)))
        return -EIO;
    return static_cast<int>(put);
}

int Fsync(const char* path, int, fuse_file_info*) {
    if (std::strcmp(path, kDisk) != 0) return 0;
    return AppendRecord('F', 0, nullptr, 0) ? 0 : -EIO;
}

int Truncate(const char*, off_t, fuse_file_info*) { return 0; }

int Accept(const char*, fuse_file_info*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s IMAGE BASE LOG MOUNTPOINT\n", argv[0]);
        return 2;
    }
    imageFd = ::open(argv[1], O_RDWR | O_CLOEXEC);
    if (imageFd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    basePath = argv[2];
    logPath = argv[3];

    fuse_operations operations{};
    operations.getattr = GetAttr;
    operations.readdir = ReadDir;
    operations.open = Open;
    operations.read = Read;
    operations.write = Write;
    operations.fsync = Fsync;
    operations.truncate = Truncate;
    operations.flush = Accept;
    operations.release = Accept;

    char options[] = "fsname=ut-recording";
    char* fuseArgs[] = {
        argv[0], argv[4], const_cast<char*>("-f"), const_cast<char*>("-s"), const_cast<char*>("-o"),
        options};
    return fuse_main(6, fuseArgs, &operations, nullptr);
}
