#pragma once
// The system half of the file layer (win32/ or posix/): one unbuffered call
// per operation. Used only by File.cpp, MediumFile.cpp, FileBlocks.cpp,
// Destination.cpp and the file layer's tests; the rest of the program uses
// File.h, MediumFile.h and Destination.h.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/FileError.h"

namespace platform {
class Destination;
}

namespace platform::system_file {

using Handle = std::intptr_t;
constexpr Handle kNoHandle = -1;

// An existing file, for reading, with no sharing; kNoHandle when it cannot
// be opened.
Handle Open(const std::wstring& path);

// How a file beneath a destination is opened, always with no sharing.
// Write: created, or an existing regular file emptied. WriteNew: created;
// the name must be free. ReadFromMedium: an existing file whose reads come
// from the medium, past the system's cache (see ReadFromMedium below).
enum class Access { Write, WriteNew, ReadFromMedium };

// The file of that name beneath the held destination, never reached through
// a link and never on another volume; only a regular file, and an existing
// one is emptied only once it has been found to be one. kNoHandle otherwise,
// at once for a FIFO or a device (Destination.cpp of each system).
Handle OpenBeneath(const Destination& destination, const std::wstring& name, Access access);

// Reads of a ReadFromMedium handle go to the medium directly, which takes
// whole sectors only: the buffer and the count must be multiples of this
// (which every common sector size divides).
constexpr std::size_t kMediumAlignment = 4096;
// A buffer of that alignment (count a multiple of it), or null.
void* AllocateMediumBuffer(std::size_t count);
void FreeMediumBuffer(void* buffer);

// The calls below raise FileError on failure.
std::size_t Read(Handle file, void* buffer, std::size_t count);
// Read for a ReadFromMedium handle; raises FileError (Generic) for a buffer or
// count off the alignment, as the medium would refuse it. The check is the
// same on every system, so it lives in MediumFile.cpp.
std::size_t ReadFromMedium(Handle file, void* buffer, std::size_t count);
// Bytes the medium took; fewer than count when it had no room for more.
std::size_t Write(Handle file, const void* data, std::size_t count);
void Sync(Handle file);
// Releases the handle even when it raises.
void Close(Handle file);
std::uint64_t Position(Handle file);
std::uint64_t Length(Handle file);
void MoveBy(Handle file, std::int64_t offset);

}  // namespace platform::system_file
