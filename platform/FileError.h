#pragma once
// The one failure of the file layer: a FileError carries why a file operation
// failed.
#include <exception>

namespace platform {

// Why a file operation failed. The numbers are fixed: callers and messages
// rely on them (disk full is 13).
enum class FileErrorCause : int {
    None = 0,
    Generic = 1,
    FileNotFound = 2,
    BadPath = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFile = 6,
    BadSeek = 9,
    HardIO = 10,
    SharingViolation = 11,
    LockViolation = 12,
    DiskFull = 13,
    EndOfFile = 14,
};

class FileError : public std::exception {
public:
    explicit FileError(FileErrorCause cause) : cause_(cause) {}
    FileErrorCause Cause() const { return cause_; }
    const char* what() const noexcept override { return "file error"; }

private:
    FileErrorCause cause_;
};

}  // namespace platform
