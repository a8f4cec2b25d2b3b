/*
 * Puts an obstacle at a path, tells whether it is still intact, and clears the path at the end.
 * UnusableKinds lists what the constructor can make on the system it is built for, and the two
 * must agree. On Windows the open descriptor is both the lock and the way back to the content.
 */
#include "support/UnusableFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <system_error>

#include "support/SpecialFiles.h"
#include "support/TestFiles.h"

#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// What a locked file holds: a language the program must not start in.
constexpr char kLockedContent[] = "[LANGUAGE]\r\nSLCT_LANG=3000\r\n";

// A regular file whose every read fails: the process's own memory read from
// address 0, which is never mapped (EIO).
constexpr char kFailingReads[] = "/proc/self/mem";

}  // namespace

std::vector<UnusableKind> UnusableKinds() {
#ifdef _WIN32
    return {UnusableKind::Folder, UnusableKind::Locked};
#else
    return {UnusableKind::Folder, UnusableKind::Fifo, UnusableKind::ReadError};
#endif
}

const char* NameOf(UnusableKind kind) {
    switch (kind) {
    case UnusableKind::Folder: return "a folder";
    case UnusableKind::Fifo: return "a FIFO";
    case UnusableKind::ReadError: return "a file whose read fails";
    case UnusableKind::Locked: return "a file held open without sharing";
    }
    return "?";
}

std::string TestNameOfKind(const testing::TestParamInfo<UnusableKind>& info) {
    return TestNameOf(NameOf(info.param));
}

UnusableFile::UnusableFile(fs::path path, UnusableKind kind) : path_(std::move(path)), kind_(kind) {
    switch (kind) {
    case UnusableKind::Folder: fs::create_directory(path_); break;
#ifdef _WIN32
    case UnusableKind::Locked:
        WriteBytes(path_, kLockedContent);
        // _SH_DENYRW refuses every other open for reading or writing while lock_ is open; on
        // failure lock_ is -1.
        lock_ = ::_wsopen(path_.c_str(), _O_RDWR | _O_BINARY, _SH_DENYRW);
        break;
#else
    case UnusableKind::Fifo: MakeFifo(path_); break;
    case UnusableKind::ReadError: MakeSymbolicLink(kFailingReads, path_); break;
#endif
    default: break;
    }
}

UnusableFile::~UnusableFile() {
#ifdef _WIN32
    // Closed first, as Windows does not delete a file held open this way.
    if (lock_ >= 0) ::_close(lock_);
#endif
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

bool UnusableFile::Unchanged() const {
    std::error_code error;
    switch (kind_) {
    case UnusableKind::Folder: return fs::is_directory(path_, error) && fs::is_empty(path_, error);
    // symlink_status looks without opening, which for a FIFO could block.
    case UnusableKind::Fifo: return fs::is_fifo(fs::symlink_status(path_, error));
    // Compares the link's target text; the target itself is not read.
    case UnusableKind::ReadError: return fs::read_symlink(path_, error) == kFailingReads;
    case UnusableKind::Locked: {
#ifdef _WIN32
        if (lock_ < 0) return false;
        // One byte longer than the 28 of the text, since sizeof counts the terminator: an appended
        // byte makes got 29 and the comparison fail.
        std::string content(sizeof kLockedContent, '\0');
        const int got = ::_read(lock_, content.data(), static_cast<unsigned>(content.size()));
        ::_lseek(lock_, 0, SEEK_SET);
        return got >= 0 && content.substr(0, static_cast<std::size_t>(got)) == kLockedContent;
#else
        return false;
#endif
    }
    }
    return false;
}

}  // namespace testing_support
