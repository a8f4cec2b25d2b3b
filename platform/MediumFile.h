#pragma once
// A file read back from its medium rather than from the system's caches: what
// a medium really holds after a write, not what the system remembers of it.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/FileBlocks.h"

namespace platform {

class Destination;

// Opened without sharing; reads raise FileError on failure.
class MediumFile {
public:
    MediumFile();
    ~MediumFile();
    MediumFile(const MediumFile&) = delete;
    MediumFile& operator=(const MediumFile&) = delete;

    // The existing regular file of that name beneath the held destination;
    // false when it cannot be opened, or no buffer or reader thread is free.
    bool Open(const Destination& destination, const std::wstring& name);
    // Reads the next bytes, at most file_blocks::kMediumBlockBytes, into Data(); 0
    // at the end.
    std::size_t ReadNext();
    const unsigned char* Data() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
