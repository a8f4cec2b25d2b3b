#pragma once
// The blocks of the file layer (File's read-ahead and gathered writes, and
// MediumFile's reads): whole pages, aligned for reads from the medium. The
// blocks that closed files are done with are kept for the next files opened:
// a fresh block costs a page fault for every page it touches. Used only
// inside the file layer. A mebibyte a block for File, four for MediumFile:
// reads from the medium in smaller requests cost more than the bytes
// (measured on an ext4 image, 1 GiB read past the cache: 256 KiB reads took
// about 1.4 times as long as 1 MiB ones, and those 1.4 times as long as 4 MiB
// ones).
#include <cstddef>
#include <memory>

#include "platform/SystemFile.h"

namespace platform::file_blocks {

constexpr std::size_t kBlockBytes = 1024 * 1024;
constexpr std::size_t kMediumBlockBytes = 4 * kBlockBytes;

struct FreeBlock {
    void operator()(unsigned char* block) const;
};
using OwnedBlock = std::unique_ptr<unsigned char, FreeBlock>;

// A spare block, else a new one; null without memory.
OwnedBlock Take();
// Kept for the next files while there is room, freed otherwise.
void GiveBack(OwnedBlock block);
// The same for blocks of kMediumBlockBytes.
OwnedBlock TakeMedium();
void GiveBackMedium(OwnedBlock block);

// Reads into an aligned buffer, as a handle read from the medium takes them:
// raises FileError (Generic) for a buffer or count off
// system_file::kMediumAlignment, on every system alike, as the medium would
// refuse it on some.
std::size_t ReadAligned(system_file::Handle file, void* buffer, std::size_t count);

}  // namespace platform::file_blocks
