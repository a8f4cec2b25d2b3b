#include "update/FileCopier.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/File.h"
#include "platform/MediumFile.h"

namespace {

constexpr std::size_t kCopyBufferBytes = 512;

void CopyBytes(platform::File& source, platform::File& destination, unsigned char* buffer) {
    std::size_t got;
    do {
        std::memset(buffer, 0, kCopyBufferBytes);
        got = source.Read(buffer, kCopyBufferBytes);
        if (got > 0) destination.Write(buffer, got);
    } while (got == kCopyBufferBytes);
    destination.Flush();
    source.Close();
    destination.Close();
}

// True when the file at destination, read from its medium, holds source's
// bytes and no more. Both are opened again by their paths: a medium that went
// away, or one that kept other bytes than it took, shows here.
bool ReadsBackAs(const std::wstring& source, const std::wstring& destination) {
    platform::MediumFile written;
    platform::File original;
    if (!written.Open(destination) || !original.OpenForReading(source)) return false;
    for (;;) {
        const std::size_t got = written.ReadNext();
        if (got == 0) {
            unsigned char beyond;
            return original.Read(&beyond, 1) == 0;
        }
        if (!original.ReadsAs(written.Data(), got)) return false;
    }
}

}  // namespace

CopyResult CopyUpdateFile(const std::wstring& source, const std::wstring& destination) {
    platform::File from;
    if (!from.OpenForReading(source)) return CR_SRC_OPEN;
    platform::File to;
    if (!to.CreateForWriting(destination)) return CR_DST_OPEN;
    const std::unique_ptr<unsigned char[]> buffer(
        new (std::nothrow) unsigned char[kCopyBufferBytes]);
    if (!buffer) return CR_NO_BUFFER;
    try {
        CopyBytes(from, to, buffer.get());
        return ReadsBackAs(source, destination) ? CR_OK : CR_IO_ERROR;
    } catch (const platform::FileError& error) {
        // Both files are closed quietly as they go out of scope; what was
        // written stays on the destination.
        return error.Cause() == platform::FileErrorCause::DiskFull ? CR_DISK_FULL : CR_IO_ERROR;
    }
}
