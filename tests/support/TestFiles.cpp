/*
 * Makes the folders, volumes, file contents and manifest bytes that tests work on. Temporary
 * folders live as long as their object; on Linux, folders below /media are numbered from one
 * process-wide counter, after the first request has entered the private mount namespace.
 * RemovableRootOf builds on that and turns a folder into a mounted volume's root. Failures there
 * and in WriteBytes are reported through GoogleTest, so they belong inside a running test.
 */
#include "support/TestFiles.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "support/MountNamespace.h"
#endif

namespace testing_support {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    static std::atomic<unsigned> serial{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The counter separates folders made within one clock tick; the time stamp helps to separate
    // test processes running side by side.
    path_ = fs::temp_directory_path() /
            ("ut-test-" + std::to_string(stamp) + "-" + std::to_string(++serial));
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error code a failed removal is passed over; an exception leaving a destructor would
    // end the process.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::wstring TempFolder::Prefix() const { return FolderText(path_); }

std::wstring FolderText(const fs::path& folder) { return (folder / "").wstring(); }

#ifdef _WIN32
std::wstring RemovableRootOf(const fs::path& folder) { return FolderText(folder); }
#else
fs::path NewMediaFolder() {
    // Entered once per process; a failure is kept too, and every later call reports it again. It
    // comes before create_directories, so the new folder lies on the private tmpfs.
    static const std::string entered = EnterPrivateMediaNamespace();
    if (!entered.empty()) {
        ADD_FAILURE() << "no private mount namespace for removable media (" << entered
                      << "); that needs root";
        return {};
    }
    static std::atomic<unsigned> serial{0};
    const fs::path folder = "/media/ut-drive-" + std::to_string(++serial);
    fs::create_directories(folder);
    return folder;
}

// A folder of the root file system is no removable volume wherever it is
// bound: it gets a memory file system of its own, mounted below /media, that
// holds what the folder held and is bound back onto the folder, so that the
// test sees the volume's files at the folder's path. A folder of another file
// system (a test medium) is bound below /media itself.
std::wstring RemovableRootOf(const fs::path& folder) {
    const fs::path mountPoint = NewMediaFolder();
    if (mountPoint.empty()) return {};
    struct stat system {};
    struct stat own {};
    // If either stat fails, the folder counts as another file system and is bound directly.
    const bool onSystemDisk = ::stat("/", &system) == 0 && ::stat(folder.c_str(), &own) == 0 &&
                              own.st_dev == system.st_dev;
    const auto failed = [&](const char* what) {
        ADD_FAILURE() << what << " for " << folder << " at " << mountPoint << ": "
                      << std::strerror(errno);
        return std::wstring();
    };
    if (!onSystemDisk) {
        if (::mount(folder.c_str(), mountPoint.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return failed("cannot bind the medium");
        return FolderText(mountPoint);
    }
    if (::mount("ut-drive", mountPoint.c_str(), "tmpfs", 0, "size=1g") != 0)
        return failed("cannot mount a memory file system");
    std::error_code error;
    // Must precede the bind below, after which the folder's path shows the volume and hides the
    // files to be copied.
    fs::copy(folder, mountPoint, fs::copy_options::recursive | fs::copy_options::copy_symlinks,
             error);
    if (error) ADD_FAILURE() << "cannot copy what " << folder << " holds: " << error.message();
    if (::mount(mountPoint.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return failed("cannot bind the volume back");
    return FolderText(mountPoint);
}
#endif

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // ASSERT_TRUE leaves only this function, so a caller goes on after the failure.
    ASSERT_TRUE(out.good()) << file;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as empty.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void EmptyFolder(const fs::path& folder) {
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        fs::remove_all(entry.path(), ignored);
}

std::string PatternBytes(std::size_t count) {
    std::string bytes(count, '\0');
    // i / 251 keeps the pattern from repeating every 256 bytes: position 0 gives 0, position 256
    // gives 1792 + 1, low byte 1.
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

namespace {

void AppendLittleEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

constexpr std::uint32_t kModelTag = 0x05420000;

}  // namespace

// size is written as given, unchecked against body, so a record may claim another length than it
// has.
std::string Record(std::uint32_t size, std::uint32_t tag, const std::string& body) {
    std::string record;
    AppendLittleEndian32(record, size);
    AppendLittleEndian32(record, tag);
    return record + body;
}

std::string NameRecord(const std::string& field, std::uint16_t tagLow) {
    // The size counts the 8-byte header and the 8 filler bytes: a 4-byte field gives 20.
    return Record(static_cast<std::uint32_t>(16 + field.size()), kModelTag | tagLow,
                  std::string(8, '\x5A') + field);
}

std::string SkipRecord(std::uint32_t bodyBytes, std::uint16_t tagLow) {
    return Record(8 + bodyBytes, kModelTag | tagLow, std::string(bodyBytes, '\x33'));
}

std::wstring MediumRoot(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return {};
    return fs::path(value).wstring();
}

bool MediaRequired() {
    const char* value = std::getenv("UT_REQUIRE_MEDIA");
    return value && std::string(value) == "1";
}

std::string TestNameOf(const std::string& description) {
    std::string name = description;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace testing_support
