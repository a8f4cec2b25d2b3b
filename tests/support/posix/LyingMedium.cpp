// A medium that lies like a fake-capacity stick: a small FUSE file system in
// memory that takes every write, but keeps only its first CAPACITY bytes as
// written; whatever is written beyond them reads back as other bytes.
// Usage: ut_lying_medium CAPACITY MOUNTPOINT   (stays in the foreground)
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Node {
    bool folder = false;
    std::vector<unsigned char> bytes;
    std::size_t kept = 0;  // bytes of this file that count against the capacity
};

std::map<std::string, Node> nodes;  // by path, "/" the root
std::size_t capacity = 0;
std::size_t keptBytes = 0;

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

void Forget(Node& node) {
    keptBytes -= node.kept;
    node.kept = 0;
}

int GetAttr(const char* path, struct stat* info, fuse_file_info*) {
    const Node* node = Find(path);
    if (!node) return -ENOENT;
    std::memset(info, 0, sizeof *info);
    info->st_mode = node->folder ? S_IFDIR | 0777 : S_IFREG | 0666;
    info->st_nlink = node->folder ? 2 : 1;
    info->st_size = static_cast<off_t>(node->bytes.size());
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
    if (!HasFolderParent(path)) return -ENOENT;
    Node& node = nodes[path];
    if (node.folder) return -EISDIR;
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    Node* node = Find(path);
    if (!node) return -ENOENT;
    if (file->flags & O_TRUNC) {
        Forget(*node);
        node->bytes.clear();
    }
    return 0;
}

int Read(const char* path, char* buffer, size_t count, off_t offset, fuse_file_info*) {
    const Node* node = Find(path);
    if (!node) return -ENOENT;
    const auto at = static_cast<std::size_t>(offset);
    if (at >= node->bytes.size()) return 0;
    const std::size_t take = std::min(count, node->bytes.size() - at);
    std::memcpy(buffer, node->bytes.data() + at, take);
    return static_cast<int>(take);
}

int Write(const char* path, const char* data, size_t count, off_t offset, fuse_file_info*) {
    Node* node = Find(path);
    if (!node) return -ENOENT;
    const auto at = static_cast<std::size_t>(offset);
    if (node->bytes.size() < at + count) node->bytes.resize(at + count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        const bool kept = keptBytes < capacity;
        node->bytes[at + i] = kept ? byte : static_cast<unsigned char>(~byte);
        if (kept) {
            ++keptBytes;
            ++node->kept;
        }
    }
    return static_cast<int>(count);
}

int Truncate(const char* path, off_t length, fuse_file_info*) {
    Node* node = Find(path);
    if (!node) return -ENOENT;
    if (length == 0) Forget(*node);
    node->bytes.resize(static_cast<std::size_t>(length));
    return 0;
}

int Unlink(const char* path) {
    Node* node = Find(path);
    if (!node) return -ENOENT;
    Forget(*node);
    nodes.erase(path);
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
    return 0;
}

int Accept(const char*, fuse_file_info*) { return 0; }
int AcceptSync(const char*, int, fuse_file_info*) { return 0; }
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CAPACITY MOUNTPOINT\n", argv[0]);
        return 2;
    }
    capacity = std::strtoull(argv[1], nullptr, 10);
    nodes["/"].folder = true;

    fuse_operations operations{};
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
    operations.fsync = AcceptSync;
    operations.chmod = AcceptMode;
    operations.chown = AcceptOwner;
    operations.utimens = AcceptTimes;
    operations.statfs = StatFs;

    char* fuseArgs[] = {argv[0],
                        argv[2],
                        const_cast<char*>("-f"),
                        const_cast<char*>("-s"),
                        const_cast<char*>("-o"),
                        const_cast<char*>("fsname=ut-lying,allow_other")};
    return fuse_main(6, fuseArgs, &operations, nullptr);
}
