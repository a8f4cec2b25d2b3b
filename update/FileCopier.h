#pragma once
// Copies one update file byte for byte onto the held destination, and reads
// it back from there; every failure becomes a result code.
#include <cstddef>
#include <string>

#include "update/ResultCodes.h"

namespace platform {
class Destination;
}

// How the copy's file is made: an existing regular file of that name emptied
// and replaced, or a name that must be free (whatever stands there stays).
enum class CopyCreation { ReplaceExisting, NameMustBeFree };

// Told of the bytes a copy writes or a read-back compares, block by block,
// and asked there whether the file goes on.
class ByteObserver {
public:
    // count more bytes were written or read back; false stops the file there,
    // which then ends in CR_IO_ERROR.
    virtual bool Moved(std::size_t count) = 0;

protected:
    ~ByteObserver() = default;
};

// CR_OK once the file of that name beneath the destination holds the
// source's bytes, closed, and flushed to the medium with its entry in its
// folder; else CR_SRC_OPEN, CR_DST_OPEN (a link, a folder, a device or a
// file on another volume there included), CR_NO_BUFFER, CR_DISK_FULL (the
// medium full, or without room for another file) or CR_IO_ERROR (a flush
// the medium did not take included). A destination written in part stays
// behind.
CopyResult CopyUpdateFile(const std::wstring& source, const platform::Destination& destination,
                          const std::wstring& name,
                          CopyCreation creation = CopyCreation::ReplaceExisting,
                          ByteObserver* observer = nullptr);

// CR_OK when the file of that name beneath the destination, read from its
// medium rather than the system's cache, holds exactly the source's bytes;
// else CR_IO_ERROR (it differs, is shorter or longer, or cannot be read).
CopyResult ReadBackUpdateFile(const std::wstring& source, const platform::Destination& destination,
                              const std::wstring& name, ByteObserver* observer = nullptr);
