#pragma once
// Files, folders, manifests and media for the copy engine's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Destination.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as the program joins paths: ending in a separator.
    std::wstring Prefix() const;

private:
    std::filesystem::path path_;
};

// The folder as a copy's destination root, as the program's drives name one:
// on Linux the mount point of a removable volume (the held destination takes
// no other root), here a new folder below /media in a private mount
// namespace of the test process, entered on first use (root), where a volume
// mounted shows the folder's files, also at the folder's own path; on
// Windows the folder itself. Empty, with a test failure, when that cannot be
// had.
std::wstring RemovableRootOf(const std::filesystem::path& folder);
#ifndef _WIN32
// A new, empty folder below /media in that namespace, where a test mounts a
// medium of its own; empty, with a test failure, without the namespace.
std::filesystem::path NewMediaFolder();
#endif

// A folder held as a copy's destination, as the copy job holds a drive.
class HeldFolder {
public:
    explicit HeldFolder(const std::filesystem::path& folder) {
        EXPECT_TRUE(destination_.Hold(RemovableRootOf(folder))) << "hold";
    }
    const platform::Destination& Get() const { return destination_; }
    operator const platform::Destination&() const { return destination_; }

private:
    platform::Destination destination_;
};

// Removes a file when the test ends, however it ends.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(std::filesystem::path file) : file_(std::move(file)) {}
    ~RemovedAtEnd() {
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    std::filesystem::path file_;
};

// The folder as the program's folder text: ending in a separator.
std::wstring FolderText(const std::filesystem::path& folder);

void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
std::string ReadBytes(const std::filesystem::path& file);
// Removes whatever the folder holds, and keeps the folder.
void EmptyFolder(const std::filesystem::path& folder);
// count bytes of a pattern that differs from one position to the next.
std::string PatternBytes(std::size_t count);

// Manifest records: header (size, tag) and body.
std::string Record(std::uint32_t size, std::uint32_t tag, const std::string& body = {});
// A name record: header, 8 passed-over bytes, then the name field as given.
std::string NameRecord(const std::string& field, std::uint16_t tagLow = 0x0020);
// A skipped record with bodyBytes bytes after its header.
std::string SkipRecord(std::uint32_t bodyBytes, std::uint16_t tagLow = 0x0010);

// The root of a real test medium named by an environment variable
// (UT_MEDIUM_FULL, UT_MEDIUM_READONLY), ending in a separator; empty when the
// variable is not set.
std::wstring MediumRoot(const char* variable);
bool MediaRequired();

// A description as a test name: letters and digits, the rest underscores.
std::string TestNameOf(const std::string& description);

}  // namespace testing_support

// Ends the test unless condition holds: skipped, or failed when
// UT_REQUIRE_MEDIA=1 asks for real media. why (streamed) says what is missing.
#define UT_SKIP_UNLESS(condition, why)                           \
    do {                                                         \
        if (!(condition)) {                                      \
            if (testing_support::MediaRequired()) FAIL() << why; \
            GTEST_SKIP() << why;                                 \
        }                                                        \
    } while (false)

// Sets root to the medium's root, or ends the test as UT_SKIP_UNLESS does.
#define UT_MEDIUM_OR_SKIP(root, variable)                            \
    const std::wstring root = testing_support::MediumRoot(variable); \
    UT_SKIP_UNLESS(!root.empty(), (variable) << " is not set: no real test medium for this test")
