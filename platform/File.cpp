// The portable half of File: gathers small writes into one system write, so
// that the copier's 512-byte steps do not each cost a system call.
#include "platform/File.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/SystemFile.h"

namespace platform {

namespace {
constexpr std::size_t kWriteGatherBytes = 64 * 1024;
}

struct File::Impl {
    system_file::Handle handle = system_file::kNoHandle;
    std::vector<unsigned char> pending;  // written by the caller, not yet by the system

    void RequireOpen() const {
        if (handle == system_file::kNoHandle) throw FileError(FileErrorCause::InvalidFile);
    }

    void WriteThrough(const void* data, std::size_t count) {
        if (system_file::Write(handle, data, count) != count)
            throw FileError(FileErrorCause::DiskFull);
    }

    // A failed write leaves nothing pending: those bytes are lost with it.
    void WritePending() {
        if (pending.empty()) return;
        std::vector<unsigned char> bytes;
        bytes.swap(pending);
        WriteThrough(bytes.data(), bytes.size());
    }

    bool Open(const std::wstring& path, system_file::Access access) {
        if (handle != system_file::kNoHandle) return false;
        handle = system_file::Open(path, access);
        return handle != system_file::kNoHandle;
    }
};

File::File() : impl_(std::make_unique<Impl>()) {}

File::~File() {
    try {
        Close();
    } catch (const FileError&) {
    }
}

bool File::OpenForReading(const std::wstring& path) {
    return impl_->Open(path, system_file::Access::Read);
}

bool File::CreateForWriting(const std::wstring& path) {
    return impl_->Open(path, system_file::Access::Write);
}

std::size_t File::Read(void* buffer, std::size_t count) {
    impl_->RequireOpen();
    return system_file::Read(impl_->handle, buffer, count);
}

void File::Write(const void* data, std::size_t count) {
    impl_->RequireOpen();
    auto& pending = impl_->pending;
    if (pending.size() + count > kWriteGatherBytes) impl_->WritePending();
    if (count >= kWriteGatherBytes) {
        impl_->WriteThrough(data, count);
        return;
    }
    if (pending.capacity() < kWriteGatherBytes) pending.reserve(kWriteGatherBytes);
    const auto* bytes = static_cast<const unsigned char*>(data);
    pending.insert(pending.end(), bytes, bytes + count);
}

void File::Flush() {
    impl_->RequireOpen();
    impl_->WritePending();
    system_file::Sync(impl_->handle);
}

void File::Close() {
    auto& impl = *impl_;
    if (impl.handle == system_file::kNoHandle) return;
    try {
        impl.WritePending();
    } catch (const FileError&) {
        try {
            system_file::Close(std::exchange(impl.handle, system_file::kNoHandle));
        } catch (const FileError&) {
        }
        throw;
    }
    system_file::Close(std::exchange(impl.handle, system_file::kNoHandle));
}

bool File::IsOpen() const { return impl_->handle != system_file::kNoHandle; }

std::uint64_t File::Position() const {
    impl_->RequireOpen();
    return system_file::Position(impl_->handle) + impl_->pending.size();
}

std::uint64_t File::Length() const {
    impl_->RequireOpen();
    return std::max(system_file::Length(impl_->handle), Position());
}

void File::MoveBy(std::int64_t offset) {
    impl_->RequireOpen();
    impl_->WritePending();
    system_file::MoveBy(impl_->handle, offset);
}

}  // namespace platform
