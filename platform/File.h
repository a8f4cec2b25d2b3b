#pragma once
// Files as the copy engine uses them: opened with no sharing, read and written
// synchronously, with failures raised as a FileError that carries a cause.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/FileError.h"

namespace platform {

class Destination;

// Which file a handle is open on: its volume and its index there. Two names
// that show the same identity are one file.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && index == other.index;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// One open file. Paths are Windows-style wide text; elsewhere the file layer
// maps them onto the local system. Writes may be gathered inside the object:
// they reach the medium at the latest when Flush returns, and a failure of a
// gathered write is raised by the Flush or Close that performs it.
class File {
public:
    File();
    ~File();  // closes; errors are dropped here, call Close to see them
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // An existing file, for reading; fails while another opener holds it and
    // keeps other openers out while open. False when it cannot be opened.
    bool OpenForReading(const std::wstring& path);
    // For writing, no sharing either: the file of that name beneath the held
    // destination, created, or an existing regular file emptied (one that
    // hard links share is made afresh). Never through a link, never on
    // another volume (Destination.h).
    bool CreateForWriting(const Destination& destination, const std::wstring& name);
    // The same for a name that must be free: whatever stands there stays.
    bool CreateNew(const Destination& destination, const std::wstring& name);
    // Why the last open or create failed: DiskFull when the volume had no
    // room for another file, else another cause; None after one that worked.
    FileErrorCause OpenFailure() const;

    // Reads up to count bytes; fewer, or none, at the end of the file.
    std::size_t Read(void* buffer, std::size_t count);
    // Reads the next count bytes and tells whether they are expected's; false
    // also when the file ends first. Compares where the bytes were read to,
    // without copying them out.
    bool ReadsAs(const void* expected, std::size_t count);
    // Writes all count bytes; a medium that takes fewer raises DiskFull.
    void Write(const void* data, std::size_t count);
    // Everything written so far reaches the medium.
    void Flush();
    // Closes the file; a file already closed stays closed.
    void Close();

    std::uint64_t Position() const;
    std::uint64_t Length() const;
    // Moves the read position by offset bytes from where it stands.
    void MoveBy(std::int64_t offset);
    // Which file is open: two names that show the same are one file.
    FileIdentity Identity() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// From this call on, a file opened for reading (OpenForReading) is shared with
// other readers, though still with no writer, so that the copy jobs of one
// console program read one update folder at the same time. The windowed
// program never calls it: its files stay unshared.
void ShareReadingOpens();

}  // namespace platform
