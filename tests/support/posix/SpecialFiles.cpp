/*
 * Creates symbolic links and FIFOs for tests and removes entries again, each by a single file
 * system call.
 */
#include "support/SpecialFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace testing_support {

void MakeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::filesystem::create_symlink(target, link);
}

void MakeFifo(const std::filesystem::path& path) {
    // A failed ASSERT_EQ returns from this function only; the calling test runs on.
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << std::strerror(errno);
}

void RemoveEntry(const std::filesystem::path& path) {
    // With an error_code, a failed removal does not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace testing_support
