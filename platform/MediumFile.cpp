// The portable half of MediumFile: one aligned block of the file layer, read a
// whole block at a time from a handle the system half opened past its cache.
#include "platform/MediumFile.h"

#include <cstdint>
#include <utility>

#include "platform/FileBlocks.h"
#include "platform/SystemFile.h"

namespace platform {

static_assert(MediumFile::kBlockBytes == file_blocks::kBlockBytes);

namespace system_file {

std::size_t ReadFromMedium(Handle file, void* buffer, std::size_t count) {
    if (reinterpret_cast<std::uintptr_t>(buffer) % kMediumAlignment != 0 ||
        count % kMediumAlignment != 0)
        throw FileError(FileErrorCause::Generic);
    return Read(file, buffer, count);
}

}  // namespace system_file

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
    impl.handle = system_file::OpenBeneath(destination, name, system_file::Access::ReadFromMedium);
    return impl.handle != system_file::kNoHandle;
}

std::size_t MediumFile::ReadNext() {
    if (impl_->handle == system_file::kNoHandle) throw FileError(FileErrorCause::InvalidFile);
    return system_file::ReadFromMedium(impl_->handle, impl_->block.get(), kBlockBytes);
}

const unsigned char* MediumFile::Data() const { return impl_->block.get(); }

}  // namespace platform
