#pragma once
// Things that can stand where a program expects its settings file and that
// are no file it can read: a folder; on Linux a FIFO (which blocks whoever
// opens it to read until a writer comes) and a regular file whose read fails;
// on Windows a file that another program holds open without sharing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

enum class UnusableKind { Folder, Fifo, ReadError, Locked };

// The kinds this system can make, and a kind as a test's name.
std::vector<UnusableKind> UnusableKinds();
const char* NameOf(UnusableKind kind);
std::string TestNameOfKind(const testing::TestParamInfo<UnusableKind>& info);
inline void PrintTo(UnusableKind kind, std::ostream* out) { *out << NameOf(kind); }

// One of them at path for the object's lifetime; the path is free again
// afterwards.
class UnusableFile {
public:
    UnusableFile(std::filesystem::path path, UnusableKind kind);
    ~UnusableFile();
    UnusableFile(const UnusableFile&) = delete;
    UnusableFile& operator=(const UnusableFile&) = delete;

    // True while the path still holds what was made there, as it was made.
    bool Unchanged() const;

private:
    std::filesystem::path path_;
    UnusableKind kind_;
    int lock_ = -1;  // the descriptor that holds a locked file
};

}  // namespace testing_support
