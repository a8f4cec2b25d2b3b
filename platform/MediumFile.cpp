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

std::size_t MediumFile::ReadNext() {
    if (impl_->handle == system_file::kNoHandle) throw FileError(FileErrorCause::InvalidFile);
    return file_blocks::ReadAligned(impl_->handle, impl_->block.get(), file_blocks::kBlockBytes);
}

const unsigned char* MediumFile::Data() const { return impl_->block.get(); }

}  // namespace platform
