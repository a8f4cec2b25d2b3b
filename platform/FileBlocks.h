#pragma once
// The blocks of the file layer (File's read-ahead and gathered writes, and
// MediumFile's reads): whole pages, aligned for reads from the medium. The
// blocks that closed files are done with are kept for the next files opened:
// a fresh block costs a page fault for every page it touches. Used only
// inside the file layer. A mebibyte a block: reads from the medium in smaller
// requests cost more than the bytes (measured on an ext4 image: the read-back
// of 1 GiB in 256 KiB direct reads took about 1.4 times as long as in 1 MiB ones).
#include <cstddef>
#include <memory>

#include "platform/SystemFile.h"

namespace platform::file_blocks {

constexpr std::size_t kBlockBytes = 1024 * 1024;

struct FreeBlock {
    void operator()(unsigned char* block) const;
};
using OwnedBlock = std::unique_ptr<unsigned char, FreeBlock>;

// A spare block, else a new one; null without memory.
OwnedBlock Take();
// Kept for the next files while there is room, freed otherwise.
void GiveBack(OwnedBlock block);

// Reads into an aligned buffer, as a handle read from the medium takes them:
// raises FileError (Generic) for a buffer or count off
// system_file::kMediumAlignment, on every system alike, as the medium would
// refuse it on some.
std::size_t ReadAligned(system_file::Handle file, void* buffer, std::size_t count);

}  // namespace platform::file_blocks
