// The tests' own FUSE media behave as the media they model, seen at the level
// of files: what a test of the copy relies on them to show.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "support/TestFiles.h"
#include "support/posix/FuseMedia.h"

namespace fs = std::filesystem;

namespace {

// Written and flushed to the medium, as the copy does.
void WriteFlushed(const fs::path& file, const std::string& bytes) {
    const int handle = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(handle, 0) << file.string();
    EXPECT_EQ(::write(handle, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(::fsync(handle), 0);
    ::close(handle);
}

// What the medium holds: the file's cached pages dropped before the read.
std::string ReadPastCache(const fs::path& file) {
    const int handle = ::open(file.c_str(), O_RDONLY);
    EXPECT_GE(handle, 0) << file.string();
    ::posix_fadvise(handle, 0, 0, POSIX_FADV_DONTNEED);
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(handle, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
    ::close(handle);
    return bytes;
}

// Equal bytes, or where they first differ (the bytes are too many to print).
testing::AssertionResult Same(const std::string& read, const std::string& expected) {
    if (read == expected) return testing::AssertionSuccess();
    const auto differs = std::mismatch(read.begin(), read.end(), expected.begin(), expected.end());
    return testing::AssertionFailure()
           << read.size() << " bytes read, " << expected.size()
           << " expected, the first difference at byte " << (differs.first - read.begin());
}

std::string Inverted(std::string bytes) {
    for (char& byte : bytes) byte = static_cast<char>(~byte);
    return bytes;
}

TEST(WrappingMedium, LaterFilesOverwriteTheFirstOnceItsCapacityIsPassed) {
    UT_MEDIUM_OR_SKIP(root, "UT_MEDIUM_WRAPPING");
    const fs::path medium(root);
    const testing_support::RemovedAtEnd firstRemoved(medium / "first.bin");
    const testing_support::RemovedAtEnd secondRemoved(medium / "second.bin");
    // Two files of 40 KiB on 64 KiB: the second's last 16 KiB land on the
    // first's first 16 KiB, wherever the medium's running offset stood.
    const std::string first = testing_support::PatternBytes(40 * 1024);
    const std::string second = Inverted(first);
    WriteFlushed(medium / "first.bin", first);
    EXPECT_TRUE(Same(ReadPastCache(medium / "first.bin"), first))
        << "right just after it was written";
    WriteFlushed(medium / "second.bin", second);
    EXPECT_TRUE(Same(ReadPastCache(medium / "second.bin"), second));
    const std::string firstNow = ReadPastCache(medium / "first.bin");
    EXPECT_TRUE(Same(firstNow, second.substr(24 * 1024) + first.substr(16 * 1024)));
}

TEST(CachedLieMedium, OnlyAReadPastThePageCacheShowsTheLie) {
    UT_MEDIUM_OR_SKIP(root, "UT_MEDIUM_CACHED_LIE");
    const fs::path medium(root);
    const testing_support::RemovedAtEnd removed(medium / "a.bin");
    // Not a whole number of pages: the last page, partly written, is kept too.
    const std::string bytes = testing_support::PatternBytes(10000);
    WriteFlushed(medium / "a.bin", bytes);
    EXPECT_TRUE(Same(testing_support::ReadBytes(medium / "a.bin"), bytes)) << "from the page cache";
    EXPECT_TRUE(Same(ReadPastCache(medium / "a.bin"), Inverted(bytes))) << "from the medium";
}

TEST(SlowOpenMedium, OpeningTheSlowFileTakesTheGivenTime) {
    UT_SKIP_UNLESS(::geteuid() == 0, "mounting a FUSE medium needs root");
    const testing_support::TempFolder temp;
    constexpr auto kSlow = std::chrono::milliseconds(400);
    const testing_support::SlowSourceFolder folder(temp.Path() / "update", "b.bin",
                                                   static_cast<int>(kSlow.count()));
    ASSERT_TRUE(folder.Mounted());
    const auto timed = [](auto action) {
        const auto start = std::chrono::steady_clock::now();
        action();
        return std::chrono::steady_clock::now() - start;
    };
    const std::string bytes = testing_support::PatternBytes(100);
    for (const char* name : {"a.bin", "b.bin"}) {
        SCOPED_TRACE(name);
        const fs::path file = folder.Path() / name;
        const bool slow = std::string(name) == "b.bin";
        std::string read;
        const auto createTime = timed([&] { testing_support::WriteBytes(file, bytes); });
        const auto openTime = timed([&] { read = testing_support::ReadBytes(file); });
        EXPECT_TRUE(Same(read, bytes));
        EXPECT_EQ(createTime >= kSlow, slow) << "create";
        EXPECT_EQ(openTime >= kSlow, slow) << "open";
    }
}

// Over a block device, the device's own cache serves what was written after
// the bytes went bad behind it; a read past that cache (BLKFLSBUF, root)
// shows them.
TEST(BlockDeviceStick, ItsDeviceCacheHidesTheBytesThatWentBad) {
    testing_support::TempFolder temp;
    const testing_support::BlockDeviceStick stick(temp.Path() / "stick", temp.Path() / "stick.img",
                                                  1 << 20);
    UT_SKIP_UNLESS(stick.Mounted(), "no block-device test medium; that needs root");
    const fs::path file = temp.Path() / "stick" / "a.bin";
    const std::string bytes = testing_support::PatternBytes(20000);
    WriteFlushed(file, bytes);
    EXPECT_TRUE(Same(ReadPastCache(file), bytes)) << "read through the device's cache";
    const int device = ::open(stick.Device().c_str(), O_RDONLY);
    ASSERT_GE(device, 0) << stick.Device();
    EXPECT_EQ(::ioctl(device, BLKFLSBUF, 0), 0);
    ::close(device);
    EXPECT_TRUE(Same(ReadPastCache(file), Inverted(bytes))) << "read past it";
}

}  // namespace
