#include "update/FileCopier.h"

#include <cstring>
#include <memory>
#include <new>
#include <system_error>

#include "platform/Destination.h"
#include "platform/File.h"
#include "platform/MediumFile.h"

namespace {

// The copy moves 512 bytes a step, clearing the buffer before each read; the
// file layer gathers the steps into large blocks, so they cost no time.
constexpr std::size_t kCopyBufferBytes = 512;

// False when the observer stopped the copy before its end.
bool CopyBytes(platform::File& source, platform::File& destination, unsigned char* buffer,
               ByteObserver* observer) {
    std::size_t got;
    do {
        std::memset(buffer, 0, kCopyBufferBytes);
        got = source.Read(buffer, kCopyBufferBytes);
        if (got > 0) destination.Write(buffer, got);
        if (observer && !observer->Moved(got)) return false;
    } while (got == kCopyBufferBytes);
    destination.Flush();
    source.Close();
    destination.Close();
    return true;
}

bool Create(platform::File& file, const platform::Destination& destination,
            const std::wstring& name, CopyCreation creation) {
    return creation == CopyCreation::NameMustBeFree ? file.CreateNew(destination, name)
                                                    : file.CreateForWriting(destination, name);
}

}  // namespace

CopyResult CopyUpdateFile(const std::wstring& source, const platform::Destination& destination,
                          const std::wstring& name, CopyCreation creation, ByteObserver* observer) {
    platform::File from;
    if (!from.OpenForReading(source)) return CR_SRC_OPEN;
    platform::File to;
    if (!Create(to, destination, name, creation))
        return to.OpenFailure() == platform::FileErrorCause::DiskFull ? CR_DISK_FULL : CR_DST_OPEN;
    const std::unique_ptr<unsigned char[]> buffer(
        new (std::nothrow) unsigned char[kCopyBufferBytes]);
    if (!buffer) return CR_NO_BUFFER;
    try {
        if (!CopyBytes(from, to, buffer.get(), observer)) return CR_IO_ERROR;
    } catch (const platform::FileError& error) {
        // Both files are closed quietly as they go out of scope; what was
        // written stays on the destination.
        return error.Cause() == platform::FileErrorCause::DiskFull ? CR_DISK_FULL : CR_IO_ERROR;
    }
    // A cut after this point must find the file whole under its name, and the
    // next file's writes must not reach the medium before this file's entry.
    return destination.FlushFolderOf(name) ? CR_OK : CR_IO_ERROR;
}

CopyResult ReadBackUpdateFile(const std::wstring& source, const platform::Destination& destination,
                              const std::wstring& name, ByteObserver* observer) {
    try {
        platform::MediumFile written;
        platform::File original;
        if (!written.Open(destination, name) || !original.OpenForReading(source))
            return CR_IO_ERROR;
        for (;;) {
            const std::size_t got = written.ReadNext();
            if (got == 0) {
                unsigned char beyond;
                return original.Read(&beyond, 1) == 0 ? CR_OK : CR_IO_ERROR;
            }
            if (!original.ReadsAs(written.Data(), got)) return CR_IO_ERROR;
            if (observer && !observer->Moved(got)) return CR_IO_ERROR;
        }
    } catch (const platform::FileError&) {
        return CR_IO_ERROR;
    } catch (const std::system_error&) {
        // The read-back's reader thread or its events could not be had (the
        // system out of handles): the copy is not proven.
        return CR_IO_ERROR;
    }
}
