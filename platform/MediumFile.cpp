// MediumFile: one aligned block of the file layer, read a whole block at a
// time from a handle the destination opened past the system's caches.
#include "platform/MediumFile.h"

#include <utility>

#include "platform/Destination.h"
#include "platform/FileBlocks.h"
#include "platform/SystemFile.h"

namespace platform {

struct MediumFile::Impl {
    system_file::Handle handle = system_file::kNoHandle;
    file_blocks::OwnedBlock block;
    bool ended = false;

    ~Impl() {
        if (handle != system_file::kNoHandle) {
            try {
                system_file::Close(handle);
            } catch (const FileError&) {
            }
        }
        if (block) file_blocks::GiveBack(std::move(block));
    }
};

MediumFile::MediumFile() : impl_(std::make_unique<Impl>()) {}

MediumFile::~MediumFile() = default;

bool MediumFile::Open(const Destination& destination, const std::wstring& name) {
    auto& impl = *impl_;
    if (impl.handle != system_file::kNoHandle) return false;
    if (!impl.block) impl.block = file_blocks::Take();
    if (!impl.block) return false;
    FileErrorCause failure = FileErrorCause::None;
    impl.handle = destination.OpenBeneath(name, Destination::Access::ReadFromMedium, failure);
    return impl.handle != system_file::kNoHandle;
}

// A read short of a whole block ends the file: one more would start off the
// medium's alignment, which reads past the caches need, even at the end.
std::size_t MediumFile::ReadNext() {
    auto& impl = *impl_;
    if (impl.handle == system_file::kNoHandle) throw FileError(FileErrorCause::InvalidFile);
    if (impl.ended) return 0;
    const std::size_t got =
        file_blocks::ReadAligned(impl.handle, impl.block.get(), file_blocks::kBlockBytes);
    impl.ended = got < file_blocks::kBlockBytes;
    return got;
}

const unsigned char* MediumFile::Data() const { return impl_->block.get(); }

}  // namespace platform
