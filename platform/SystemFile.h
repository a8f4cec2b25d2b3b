#pragma once
// The system half of the file layer (SystemFile.cpp of win32/ or posix/):
// one unbuffered call per operation. Used only inside the file layer (File,
// MediumFile, FileBlocks and Destination) and by its tests; the rest of the
// program uses File.h, MediumFile.h and Destination.h.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/FileError.h"

namespace platform::system_file {

using Handle = std::intptr_t;
constexpr Handle kNoHandle = -1;

// An existing file, for reading, with no sharing (but see ShareReads); kNoHandle when it cannot
// be opened. Files beneath a held destination are opened by the destination
// (Destination.h).
Handle Open(const std::wstring& path);
// From this call on, Open shares the file with other readers, never with a
// writer (File.h, ShareReadingOpens).
void ShareReads();

// Reads of a handle opened for reading from the medium go to the medium
// directly, which takes whole sectors only: the buffer and the count must be
// multiples of this (which every common sector size divides).
constexpr std::size_t kMediumAlignment = 4096;
// A buffer of that alignment (count a multiple of it), or null.
void* AllocateMediumBuffer(std::size_t count);
void FreeMediumBuffer(void* buffer);

// The calls below raise FileError on failure.
std::size_t Read(Handle file, void* buffer, std::size_t count);
// Bytes the medium took; fewer than count when it had no room for more.
std::size_t Write(Handle file, const void* data, std::size_t count);
void Sync(Handle file);
// Releases the handle even when it raises.
void Close(Handle file);
std::uint64_t Position(Handle file);
std::uint64_t Length(Handle file);
void MoveBy(Handle file, std::int64_t offset);
// Which file the handle is open on: its volume (Linux: the device number,
// Windows: the volume's serial) and its index there (inode, file index).
void IdentityOf(Handle file, std::uint64_t& volume, std::uint64_t& index);

}  // namespace platform::system_file
