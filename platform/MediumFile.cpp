// MediumFile: two aligned blocks of the file layer, each read a whole block at
// a time from a handle the destination opened past the system's caches. A
// reader thread of the file's own reads the next block into one while the
// caller compares the other, so that the medium's reads, which wait on the
// device, overlap what the caller does with the bytes (on an ext4 image, 1 GiB
// read back and compared took about 0.7 times as long as with the two in
// turn). The threads hand the blocks over through events, one request at a
// time: the caller asks for a block only once the reader has answered the
// last request.
#include "platform/MediumFile.h"

#include <utility>

#include "platform/Destination.h"
#include "platform/FileBlocks.h"
#include "platform/SystemFile.h"
#include "platform/Thread.h"

namespace platform {

struct MediumFile::Impl {
    system_file::Handle handle = system_file::kNoHandle;
    file_blocks::OwnedBlock blocks[2];
    int shown = 1;  // the block Data() shows; the reader fills the other one
    bool ended = false;
    bool reading = false;  // a request the reader has not answered yet

    // Written by the reader before answered is set, read by the caller after.
    std::size_t got = 0;
    FileErrorCause failure = FileErrorCause::None;

    Event requested;
    Event answered;
    Event ending;
    std::unique_ptr<Thread> reader;

    ~Impl() {
        if (reader) {
            if (reading) AwaitAnswer();
            ending.Set();
            WaitFor(answered);  // the reader's last act
            reader.reset();
        }
        if (handle != system_file::kNoHandle) {
            try {
                system_file::Close(handle);
            } catch (const FileError&) {
            }
        }
        for (auto& block : blocks) {
            if (block) file_blocks::GiveBackMedium(std::move(block));
        }
    }

    unsigned char* Filling() { return blocks[1 - shown].get(); }

    void Request() {
        reading = true;
        requested.Set();
    }

    // A failure when the system cannot wait on the answer.
    void AwaitAnswer() {
        if (!WaitFor(answered)) failure = FileErrorCause::Generic;
        answered.Reset();
        reading = false;
    }

    static unsigned Read(void* self) {
        auto& impl = *static_cast<Impl*>(self);
        while (WaitForEither(impl.ending, impl.requested) == 1) {
            impl.requested.Reset();
            try {
                impl.got = file_blocks::ReadAligned(impl.handle, impl.Filling(),
                                                    file_blocks::kMediumBlockBytes);
            } catch (const FileError& error) {
                impl.failure = error.Cause();
            }
            impl.answered.Set();
        }
        // Told to end, or unable to wait for requests: no read comes after.
        impl.failure = FileErrorCause::Generic;
        impl.answered.Set();
        return 0;
    }
};

MediumFile::MediumFile() : impl_(std::make_unique<Impl>()) {}

MediumFile::~MediumFile() = default;

bool MediumFile::Open(const Destination& destination, const std::wstring& name) {
    auto& impl = *impl_;
    if (impl.handle != system_file::kNoHandle) return false;
    for (auto& block : impl.blocks) {
        if (!block) block = file_blocks::TakeMedium();
        if (!block) return false;
    }
    if (!impl.reader) {
        impl.reader = Thread::CreateSuspended(&Impl::Read, &impl);
        if (!impl.reader) return false;
        impl.reader->Resume();
    }
    FileErrorCause failure = FileErrorCause::None;
    impl.handle = destination.OpenBeneath(name, Destination::Access::ReadFromMedium, failure);
    if (impl.handle == system_file::kNoHandle) return false;
    impl.Request();
    return true;
}

// A read short of a whole block ends the file: one more would start off the
// medium's alignment, which reads past the caches need, even at the end.
std::size_t MediumFile::ReadNext() {
    auto& impl = *impl_;
    if (impl.handle == system_file::kNoHandle) throw FileError(FileErrorCause::InvalidFile);
    if (impl.ended) return 0;
    // After a failure no request is under way, and every later call fails too.
    if (impl.reading) impl.AwaitAnswer();
    if (impl.failure != FileErrorCause::None) throw FileError(impl.failure);
    impl.shown = 1 - impl.shown;
    const std::size_t got = impl.got;  // the next request's answer overwrites it
    impl.ended = got < file_blocks::kMediumBlockBytes;
    if (!impl.ended) impl.Request();
    return got;
}

const unsigned char* MediumFile::Data() const { return impl_->blocks[impl_->shown].get(); }

}  // namespace platform
