#pragma once
// A file read back from its medium rather than from the system's cache: what
// a medium really holds after a write, not what the system remembers of it.
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class Destination;

// Opened without sharing; reads raise FileError on failure.
class MediumFile {
public:
    // The most bytes one ReadNext gives.
    static constexpr std::size_t kBlockBytes = 256 * 1024;

    MediumFile();
    ~MediumFile();
    MediumFile(const MediumFile&) = delete;
    MediumFile& operator=(const MediumFile&) = delete;

    // The existing regular file of that name beneath the held destination;
    // false when it cannot be opened or no buffer is free.
    bool Open(const Destination& destination, const std::wstring& name);
    // Reads the next bytes, at most kBlockBytes, into Data(); 0 at the end.
    std::size_t ReadNext();
    const unsigned char* Data() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
