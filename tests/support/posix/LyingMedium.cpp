// Media that fail the way some USB sticks do: a small FUSE file system in
// memory. Usage:
//   ut_lying_medium [--wrap] [--kernel-cache] [--no-direct-reads] [--slow-open NAME=MS]
//                   [--failing-folder-flush] [--journal FILE] CAPACITY MOUNTPOINT
// (stays in the foreground; unmounting it ends it). The modes:
// - lying (the default): a fake-capacity stick that takes every write but
//   keeps only its first CAPACITY bytes as written; whatever is written beyond
//   them reads back as other bytes (each byte inverted).
// - --wrap: a fake-capacity stick whose writes past its real size land at its
//   start again. The device is one array of CAPACITY bytes; file data is
//   placed in clusters in the order it is written, at a running device offset
//   taken modulo CAPACITY, as on a fresh FAT stick. Each file reads right just
//   after it was written, but once more than CAPACITY bytes were written,
//   later files have overwritten the bytes of earlier ones.
// - --kernel-cache: the kernel keeps a file's pages across opens
//   (kernel_cache) and caches writes (writeback cache, without which a last,
//   partly written page is not kept), so a read served from the page cache
//   shows what was written while a read that reaches this server shows what
//   the medium holds. With CAPACITY 0 the medium holds other bytes than it
//   took for every byte: only a read past the cache sees the lie.
// - --no-direct-reads: an open for direct I/O (O_DIRECT) fails with EINVAL, as
//   FUSE file systems without direct I/O refuse it on older kernels, so that
//   only a read through the page cache reaches the file.
// - --slow-open NAME=MS: opening or creating a file whose base name is NAME
//   takes MS milliseconds, so that a test knows what happens between two
//   files. The server does one request at a time: the whole medium waits.
// - --failing-folder-flush: a flush of a folder fails (EIO) while a file's
//   works, as on a stick that cannot write the folder's entries back: what a
//   removal or rename changed there never reaches the medium.
// - --journal FILE: each request that makes, removes or renames a name or
//   flushes a file or folder becomes a line of FILE as it arrives
//   ("create /a.bin", "fsync /a.bin", "fsyncdir /", "unlink /verup.inf",
//   "rename /old /new"), so that a test sees in what order a run asked.
// - --block-device DEVICE IMAGE: served over a block device, as ntfs-3g and
//   exfat-fuse serve a stick (mounted as fuseblk; root): file data is placed
//   in clusters of DEVICE (CAPACITY bytes of it) and read and written through
//   the device's own cache. IMAGE is the file behind DEVICE (a loop device):
//   once a file's data has been flushed to the device, its bytes go bad on
//   IMAGE (each byte inverted) behind that cache, so a read that the device's
//   cache serves shows what was written while a read past it shows the bad
//   bytes.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Wrap mode places data in clusters of 512 bytes; the block-device mode in
// clusters of a page, the unit of the device's cache, so that writing one file
// never writes back a cached page of another (which would undo its bad bytes).
std::size_t clusterSize = 512;
constexpr std::size_t kPageBytes = 4096;

struct Node {
    bool folder = false;
    std::size_t size = 0;
    std::vector<unsigned char> bytes;   // lying: the bytes as they read back
    std::size_t kept = 0;               // lying: bytes counted against the capacity
    std::vector<std::size_t> clusters;  // wrap, block device: the device clusters of its data
    std::set<std::size_t> unflushed;    // block device: clusters written since the last flush
};

std::map<std::string, Node> nodes;  // by path, "/" the root
std::size_t capacity = 0;

// Lying mode.
std::size_t keptBytes = 0;

// Wrap mode.
bool wrap = false;
std::vector<unsigned char> device;
std::size_t nextCluster = 0;

bool writebackCache = false;
bool noDirectReads = false;
bool failingFolderFlush = false;
std::FILE* journal = nullptr;

// libfuse takes the name of a file that is still open away by renaming it to
// such a name (Wine removes a file so, a handle still open), and removes that
// name on the last close: for the journal, the name went at the rename.
bool HiddenName(const std::string& path) {
    return path.compare(path.rfind('/') + 1, 12, ".fuse_hidden") == 0;
}

void Note(const char* request, const char* path, const char* to = nullptr) {
    if (!journal) return;
    std::fprintf(journal, to ? "%s %s %s\n" : "%s %s\n", request, path, to);
    std::fflush(journal);
}

// Block-device mode: the device, read and written through its cache, and the
// image file behind it.
int deviceFd = -1;
int imageFd = -1;

std::string slowName;
std::chrono::milliseconds slowOpen{0};

Node* Find(const char* path) {
    const auto found = nodes.find(path);
    return found == nodes.end() ? nullptr : &found->second;
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool HasFolderParent(const char* path) {
    const Node* parent = Find(ParentOf(path).c_str());
    return parent && parent->folder;
}

void WaitIfSlow(const char* path) {
    const std::string name = path;
    if (slowOpen.count() > 0 && name.substr(name.rfind('/') + 1) == slowName)
        std::this_thread::sleep_for(slowOpen);
}

unsigned char& DeviceByte(const Node& node, std::size_t at) {
    return device[node.clusters[at / clusterSize] * clusterSize + at % clusterSize];
}

// The device offset of a byte of the file.
off_t OnDevice(const Node& node, std::size_t at) {
    return static_cast<off_t>(node.clusters[at / clusterSize] * clusterSize + at % clusterSize);
}

// Block-device mode: count bytes of the file from at, one cluster's part at a
// time, through the device's cache.
bool TransferOnBlockDevice(Node& node, std::size_t at, char* bytes, std::size_t count,
                           bool writing) {
    for (std::size_t done = 0; done < count;) {
        const std::size_t inCluster =
            std::min(count - done, clusterSize - (at + done) % clusterSize);
        const off_t where = OnDevice(node, at + done);
        const ssize_t moved = writing ? ::pwrite(deviceFd, bytes + done, inCluster, where)
                                      : ::pread(deviceFd, bytes + done, inCluster, where);
        if (moved != static_cast<ssize_t>(inCluster)) return false;
        if (writing) node.unflushed.insert((at + done) / clusterSize);
        done += inCluster;
    }
    return true;
}

// Gives the file clusters up to length, each the next one of the device
// (wrapping round at its end); what the file grows by reads as zeros.
void GrowOnDevice(Node& node, std::size_t length) {
    const std::size_t clusterCount = capacity / clusterSize;
    const std::size_t from = node.size;
    while (node.clusters.size() * clusterSize < length) {
        node.clusters.push_back(nextCluster);
        nextCluster = (nextCluster + 1) % clusterCount;
    }
    if (deviceFd >= 0) {
        std::vector<char> zeros(length > from ? length - from : 0);
        TransferOnBlockDevice(node, from, zeros.data(), zeros.size(), true);
        return;
    }
    for (std::size_t at = from; at < length; ++at) DeviceByte(node, at) = 0;
}

// Block-device mode, once the file's data is flushed to the device: its
// clusters written since go bad on the image behind the device's cache.
int FlushAndSpoil(const char* path, int, fuse_file_info*) {
    Node* node = Find(path);
    if (!node || deviceFd < 0) return 0;
    if (::fsync(deviceFd) != 0) return -EIO;
    for (const std::size_t cluster : node->unflushed) {
        std::vector<unsigned char> bytes(clusterSize);
        const off_t where = static_cast<off_t>(node->clusters[cluster] * clusterSize);
        if (::pread(imageFd, bytes.data(), clusterSize, where) != static_cast<ssize_t>(clusterSize))
            return -EIO;
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(~byte);
        if (::pwrite(imageFd, bytes.data(), clusterSize, where) !=
            static_cast<ssize_t>(clusterSize))
            return -EIO;
    }
    node->unflushed.clear();
    return ::fsync(imageFd) == 0 ? 0 : -EIO;
}

void Resize(Node& node, std::size_t length) {
    if (wrap || deviceFd >= 0) {
        if (length == 0) node.clusters.clear();
        GrowOnDevice(node, length);
    } else {
        if (length == 0) {
            keptBytes -= node.kept;
            node.kept = 0;
        }
        node.bytes.resize(length);
    }
    node.size = length;
}

void Store(Node& node, std::size_t at, const char* data, std::size_t count) {
    if (node.size < at + count) Resize(node, at + count);
    if (deviceFd >= 0) {
        TransferOnBlockDevice(node, at, const_cast<char*>(data), count, true);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (wrap) {
            DeviceByte(node, at + i) = byte;
            continue;
        }
        const bool kept = keptBytes < capacity;
        node.bytes[at + i] = kept ? byte : static_cast<unsigned char>(~byte);
        if (kept) {
            ++keptBytes;
            ++node.kept;
        }
    }
}

void Load(Node& node, std::size_t at, char* buffer, std::size_t count) {
    if (deviceFd >= 0) {
        TransferOnBlockDevice(node, at, buffer, count, false);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        buffer[i] = static_cast<char>(wrap ? DeviceByte(node, at + i) : node.bytes[at + i]);
}

int GetAttr(const char* path, struct stat* info, fuse_file_info*) {
    const Node* node = Find(path);
    if (!node) return -ENOENT;
    std::memset(info, 0, sizeof *info);
    info->st_mode = node->folder ? S_IFDIR | 0777 : S_IFREG | 0666;
    info->st_nlink = node->folder ? 2 : 1;
    info->st_size = static_cast<off_t>(node->size);
    return 0;
}

int ReadDir(const char* path, void* out, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    const Node* folder = Find(path);
    if (!folder || !folder->folder) return -ENOTDIR;
    fill(out, ".", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    fill(out, "..", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    for (const auto& [name, node] : nodes) {
        if (name != "/" && ParentOf(name) == path)
            fill(out, name.substr(name.rfind('/') + 1).c_str(), nullptr, 0,
                 static_cast<fuse_fill_dir_flags>(0));
    }
    return 0;
}

int MakeDir(const char* path, mode_t) {
    if (Find(path)) return -EEXIST;
    if (!HasFolderParent(path)) return -ENOENT;
    nodes[path].folder = true;
    return 0;
}

int Create(const char* path, mode_t, fuse_file_info*) {
    WaitIfSlow(path);
    if (!HasFolderParent(path)) return -ENOENT;
    Node& node = nodes[path];
    if (node.folder) return -EISDIR;
    Note("create", path);
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    WaitIfSlow(path);
    Node* node = Find(path);
    if (!node) return -ENOENT;
    if (noDirectReads && (file->flags & O_DIRECT)) return -EINVAL;
    if (file->flags & O_TRUNC) Resize(*node, 0);
    return 0;
}

int Read(const char* path, char* buffer, size_t count, off_t offset, fuse_file_info*) {
    Node* node = Find(path);
    if (!node) return -ENOENT;
    const auto at = static_cast<std::size_t>(offset);
    if (at >= node->size) return 0;
    const std::size_t take = std::min(count, node->size - at);
    Load(*node, at, buffer, take);
    return static_cast<int>(take);
}

int Write(const char* path, const char* data, size_t count, off_t offset, fuse_file_info*) {
    Node* node = Find(path);
    if (!node) return -ENOENT;
    Store(*node, static_cast<std::size_t>(offset), data, count);
    return static_cast<int>(count);
}

int Truncate(const char* path, off_t length, fuse_file_info*) {
    Node* node = Find(path);
    if (!node) return -ENOENT;
    Resize(*node, static_cast<std::size_t>(length));
    return 0;
}

int Unlink(const char* path) {
    Node* node = Find(path);
    if (!node) return -ENOENT;
    Resize(*node, 0);
    nodes.erase(path);
    if (!HiddenName(path)) Note("unlink", path);
    return 0;
}

int RemoveDir(const char* path) {
    for (const auto& [name, node] : nodes)
        if (name != "/" && ParentOf(name) == path) return -ENOTEMPTY;
    nodes.erase(path);
    return 0;
}

int Rename(const char* from, const char* to, unsigned int) {
    Node* node = Find(from);
    if (!node || Find(to) || node->folder) return -EINVAL;
    nodes[to] = std::move(*node);
    nodes.erase(from);
    if (HiddenName(to))
        Note("unlink", from);
    else
        Note("rename", from, to);
    return 0;
}

int Accept(const char*, fuse_file_info*) { return 0; }
int SyncFile(const char* path, int datasync, fuse_file_info* file) {
    Note("fsync", path);
    return deviceFd >= 0 ? FlushAndSpoil(path, datasync, file) : 0;
}

int SyncFolder(const char* path, int, fuse_file_info*) {
    Note("fsyncdir", path);
    return failingFolderFlush ? -EIO : 0;
}
int AcceptMode(const char*, mode_t, fuse_file_info*) { return 0; }
int AcceptOwner(const char*, uid_t, gid_t, fuse_file_info*) { return 0; }
int AcceptTimes(const char*, const timespec[2], fuse_file_info*) { return 0; }

int StatFs(const char*, struct statvfs* info) {
    // Like a fake stick, it claims far more room than it has.
    std::memset(info, 0, sizeof *info);
    info->f_bsize = info->f_frsize = 4096;
    info->f_blocks = info->f_bfree = info->f_bavail = 1 << 18;
    info->f_namemax = 255;
    return 0;
}

void* Init(fuse_conn_info* connection, fuse_config*) {
    if (writebackCache) connection->want |= FUSE_CAP_WRITEBACK_CACHE;
    return nullptr;
}

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--wrap] [--kernel-cache] [--no-direct-reads] [--slow-open NAME=MS] "
                 "[--failing-folder-flush] [--journal FILE] [--block-device DEVICE IMAGE] "
                 "CAPACITY MOUNTPOINT\n",
                 program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string options = "fsname=ut-lying,allow_other";
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        const std::string flag = argv[arg];
        if (flag == "--wrap") {
            wrap = true;
        } else if (flag == "--kernel-cache") {
            options += ",kernel_cache";
            writebackCache = true;
        } else if (flag == "--no-direct-reads") {
            noDirectReads = true;
        } else if (flag == "--slow-open" && arg + 1 < argc) {
            const std::string rule = argv[++arg];
            const std::size_t equals = rule.find('=');
            if (equals == std::string::npos) return Usage(argv[0]);
            slowName = rule.substr(0, equals);
            slowOpen = std::chrono::milliseconds(std::atoi(rule.c_str() + equals + 1));
        } else if (flag == "--failing-folder-flush") {
            failingFolderFlush = true;
        } else if (flag == "--journal" && arg + 1 < argc) {
            journal = std::fopen(argv[++arg], "w");
            if (!journal) return Usage(argv[0]);
        } else if (flag == "--block-device" && arg + 2 < argc) {
            const std::string device = argv[++arg];
            deviceFd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
            imageFd = ::open(argv[++arg], O_RDWR | O_CLOEXEC);
            if (deviceFd < 0 || imageFd < 0) return Usage(argv[0]);
            options = "blkdev,fsname=" + device + ",allow_other";
            clusterSize = kPageBytes;
        } else {
            return Usage(argv[0]);
        }
    }
    if (argc - arg != 2) return Usage(argv[0]);
    capacity = std::strtoull(argv[arg], nullptr, 10);
    if (wrap || deviceFd >= 0) {
        if (capacity < clusterSize || capacity % clusterSize != 0) return Usage(argv[0]);
        if (wrap) device.resize(capacity);
    }
    nodes["/"].folder = true;

    fuse_operations operations{};
    operations.init = Init;
    operations.getattr = GetAttr;
    operations.readdir = ReadDir;
    operations.mkdir = MakeDir;
    operations.create = Create;
    operations.open = Open;
    operations.read = Read;
    operations.write = Write;
    operations.truncate = Truncate;
    operations.unlink = Unlink;
    operations.rmdir = RemoveDir;
    operations.rename = Rename;
    operations.flush = Accept;
    operations.release = Accept;
    operations.fsync = SyncFile;
    operations.fsyncdir = SyncFolder;
    operations.chmod = AcceptMode;
    operations.chown = AcceptOwner;
    operations.utimens = AcceptTimes;
    operations.statfs = StatFs;

    char* fuseArgs[] = {argv[0],
                        argv[arg + 1],
                        const_cast<char*>("-f"),
                        const_cast<char*>("-s"),
                        const_cast<char*>("-o"),
                        options.data()};
    return fuse_main(6, fuseArgs, &operations, nullptr);
}
