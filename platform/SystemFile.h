#pragma once
// The system half of File (win32/ or posix/): one unbuffered call per
// operation. Used only by File.cpp; the rest of the program uses File.h.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/File.h"

namespace platform::system_file {

using Handle = std::intptr_t;
constexpr Handle kNoHandle = -1;

enum class Access { Read, Write };

// Read: an existing file. Write: created, or the existing one emptied. Both
// with no sharing. kNoHandle when the file cannot be opened.
Handle Open(const std::wstring& path, Access access);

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

}  // namespace platform::system_file
