#include "platform/FileBlocks.h"

#include <atomic>
#include <cstdint>

namespace platform::file_blocks {

static_assert(kBlockBytes % system_file::kMediumAlignment == 0);
static_assert(kMediumBlockBytes % system_file::kMediumAlignment == 0);

namespace {

// Two of each size: as many as are in use at once (a source and a
// destination, then a source and the two blocks of a copy read back from its
// medium). Shared by all threads without a lock, each slot taken or filled in
// one atomic step; not kept per thread, because at a thread's end its own
// storage may be gone before the destructors of its objects run (seen with
// MinGW).
template <std::size_t kBytes>
class SpareBlocks {
public:
    ~SpareBlocks() {
        for (auto& spare : spares_) OwnedBlock(spare.exchange(nullptr));
    }

    OwnedBlock Take() {
        for (auto& spare : spares_) {
            if (unsigned char* block = spare.exchange(nullptr)) return OwnedBlock(block);
        }
        return OwnedBlock(static_cast<unsigned char*>(system_file::AllocateMediumBuffer(kBytes)));
    }

    void GiveBack(OwnedBlock block) {
        for (auto& spare : spares_) {
            unsigned char* empty = nullptr;
            if (spare.compare_exchange_strong(empty, block.get())) {
                block.release();
                return;
            }
        }
    }

private:
    std::atomic<unsigned char*> spares_[2] = {};
};

SpareBlocks<kBlockBytes> spareBlocks;
SpareBlocks<kMediumBlockBytes> spareMediumBlocks;

}  // namespace

void FreeBlock::operator()(unsigned char* block) const { system_file::FreeMediumBuffer(block); }

OwnedBlock Take() { return spareBlocks.Take(); }

void GiveBack(OwnedBlock block) { spareBlocks.GiveBack(std::move(block)); }

OwnedBlock TakeMedium() { return spareMediumBlocks.Take(); }

void GiveBackMedium(OwnedBlock block) { spareMediumBlocks.GiveBack(std::move(block)); }

std::size_t ReadAligned(system_file::Handle file, void* buffer, std::size_t count) {
    if (reinterpret_cast<std::uintptr_t>(buffer) % system_file::kMediumAlignment != 0 ||
        count % system_file::kMediumAlignment != 0)
        throw FileError(FileErrorCause::Generic);
    return system_file::Read(file, buffer, count);
}

}  // namespace platform::file_blocks
