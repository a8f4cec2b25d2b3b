#pragma once
// A stick whose device records, in order, every write and every flush that
// reaches it (root): an image file served by the recording medium
// (tests/support/posix/RecordingMedium.cpp), a loop device over the file it
// serves, and a file system made on that device and mounted. The loop driver
// turns a flush of the device into an fsync of the file it stands on, which
// the medium records as a flush.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class LoopDevice;

enum class StickFileSystem { Ext4, ExFat };

const char* NameOf(StickFileSystem fileSystem);

// What reached the device: a write of bytes at offset, or a flush.
struct DeviceEvent {
    bool flush = false;
    std::uint64_t offset = 0;
    std::string bytes;
};

class RecordedStick {
public:
    // The image and the records are kept in workFolder; the stick is made
    // with the file system and mounted at mountPoint (made if missing).
    RecordedStick(std::filesystem::path workFolder, std::filesystem::path mountPoint,
                  StickFileSystem fileSystem, std::uint64_t capacity);
    ~RecordedStick();
    RecordedStick(const RecordedStick&) = delete;
    RecordedStick& operator=(const RecordedStick&) = delete;

    bool Mounted() const { return mounted_; }

    // Everything written so far flushed to the device, its image taken as the
    // base and the record started afresh: what comes after is recorded.
    bool StartRecording();
    // How far the record has come: a length to give Events.
    std::uintmax_t RecordLength() const;
    // The file system unmounted (false while something keeps it busy) and the
    // device let go; the record then holds every write the stick took.
    bool Unmount();

    // The image when recording started, and what reached the device since,
    // the first upTo bytes of the record only (all of it by default).
    const std::filesystem::path& Base() const { return base_; }
    std::vector<DeviceEvent> Events(std::uintmax_t upTo = UINTMAX_MAX) const;
    // The image behind the device now.
    const std::filesystem::path& Image() const { return image_; }

private:
    std::filesystem::path served_;
    std::filesystem::path image_;
    std::filesystem::path base_;
    std::filesystem::path record_;
    std::filesystem::path mountPoint_;
    StickFileSystem fileSystem_;
    std::unique_ptr<LoopDevice> device_;
    pid_t server_ = 0;
    bool mounted_ = false;
};

}  // namespace testing_support
