// The portable half of File. It reads ahead and gathers writes in large
// blocks, so that the copier's 512-byte steps do not each cost a system call.
// A file is opened without sharing, so no one else can change it meanwhile.
#include "platform/File.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Destination.h"
#include "platform/FileBlocks.h"
#include "platform/SystemFile.h"

namespace platform {

using file_blocks::kBlockBytes;

struct File::Impl {
    system_file::Handle handle = system_file::kNoHandle;
    // Read ahead or gathered for writing, as the file is opened.
    file_blocks::OwnedBlock block;
    std::size_t pending = 0;  // bytes of block written by the caller, not yet by the system
    std::size_t readAt = 0;   // block[readAt, readEnd) is read by the system, not yet by the caller
    std::size_t readEnd = 0;
    FileErrorCause openFailure = FileErrorCause::None;

    void RequireOpen() const {
        if (handle == system_file::kNoHandle) throw FileError(FileErrorCause::InvalidFile);
    }

    unsigned char* Block() {
        if (!block) block = file_blocks::Take();
        if (!block) throw FileError(FileErrorCause::Generic);
        return block.get();
    }

    std::size_t Unread() const { return readEnd - readAt; }

    // False at the end of the file.
    bool ReadAhead() {
        readEnd = system_file::Read(handle, Block(), kBlockBytes);
        readAt = 0;
        return readEnd > 0;
    }

    void DropReadAhead() { readAt = readEnd = 0; }

    // Hands the next count bytes (fewer at the end of the file) to
    // take(offset, bytes, n) as they lie in the block, until take refuses;
    // returns how many were taken.
    template <typename Take>
    std::size_t Consume(std::size_t count, Take take) {
        RequireOpen();
        std::size_t done = 0;
        while (done < count && (Unread() > 0 || ReadAhead())) {
            const std::size_t n = std::min(count - done, Unread());
            if (!take(done, block.get() + readAt, n)) break;
            readAt += n;
            done += n;
        }
        return done;
    }

    void WriteThrough(const void* data, std::size_t count) {
        if (system_file::Write(handle, data, count) != count)
            throw FileError(FileErrorCause::DiskFull);
    }

    // A failed write leaves nothing pending: those bytes are lost with it.
    void WritePending() {
        if (pending > 0) WriteThrough(block.get(), std::exchange(pending, 0));
    }

    // open(failure) gives a handle, or kNoHandle and why.
    template <typename Opener>
    bool Open(Opener open) {
        if (handle != system_file::kNoHandle) return false;
        openFailure = FileErrorCause::None;
        handle = open(openFailure);
        if (handle == system_file::kNoHandle && openFailure == FileErrorCause::None)
            openFailure = FileErrorCause::Generic;
        return handle != system_file::kNoHandle;
    }

    void Release() {
        DropReadAhead();
        if (block) file_blocks::GiveBack(std::move(block));
        system_file::Close(std::exchange(handle, system_file::kNoHandle));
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
    return impl_->Open([&](FileErrorCause&) { return system_file::Open(path); });
}

bool File::CreateForWriting(const Destination& destination, const std::wstring& name) {
    return impl_->Open([&](FileErrorCause& failure) {
        return destination.OpenBeneath(name, Destination::Access::Write, failure);
    });
}

bool File::CreateNew(const Destination& destination, const std::wstring& name) {
    return impl_->Open([&](FileErrorCause& failure) {
        return destination.OpenBeneath(name, Destination::Access::WriteNew, failure);
    });
}

FileErrorCause File::OpenFailure() const { return impl_->openFailure; }

std::size_t File::Read(void* buffer, std::size_t count) {
    auto* out = static_cast<unsigned char*>(buffer);
    return impl_->Consume(count, [out](std::size_t at, const unsigned char* bytes, std::size_t n) {
        std::memcpy(out + at, bytes, n);
        return true;
    });
}

bool File::ReadsAs(const void* expected, std::size_t count) {
    const auto* want = static_cast<const unsigned char*>(expected);
    return impl_->Consume(count, [want](std::size_t at, const unsigned char* bytes, std::size_t n) {
        return std::memcmp(want + at, bytes, n) == 0;
    }) == count;
}

void File::Write(const void* data, std::size_t count) {
    auto& impl = *impl_;
    impl.RequireOpen();
    if (impl.pending + count > kBlockBytes) impl.WritePending();
    if (count >= kBlockBytes) {
        impl.WriteThrough(data, count);
        return;
    }
    std::memcpy(impl.Block() + impl.pending, data, count);
    impl.pending += count;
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
            impl.Release();
        } catch (const FileError&) {
        }
        throw;
    }
    impl.Release();
}

std::uint64_t File::Position() const {
    impl_->RequireOpen();
    return system_file::Position(impl_->handle) + impl_->pending - impl_->Unread();
}

std::uint64_t File::Length() const {
    impl_->RequireOpen();
    return std::max(system_file::Length(impl_->handle), Position());
}

FileIdentity File::Identity() const {
    impl_->RequireOpen();
    FileIdentity identity;
    system_file::IdentityOf(impl_->handle, identity.volume, identity.index);
    return identity;
}

void File::MoveBy(std::int64_t offset) {
    auto& impl = *impl_;
    impl.RequireOpen();
    impl.WritePending();
    const auto target = static_cast<std::int64_t>(impl.readAt) + offset;
    if (target >= 0 && target <= static_cast<std::int64_t>(impl.readEnd)) {
        impl.readAt = static_cast<std::size_t>(target);
        return;
    }
    system_file::MoveBy(impl.handle, offset - static_cast<std::int64_t>(impl.Unread()));
    impl.DropReadAhead();
}

void ShareReadingOpens() { system_file::ShareReads(); }

}  // namespace platform
