/*
 * Builds a removable stick in layers and reads back what reached its device. The constructor
 * stacks an image file, the FUSE server, a loop device and a mounted file system, stopping at the
 * first layer that fails; mounted_ is true only if all of them stand. StartRecording then has the
 * server copy the image and begin a fresh log, which RecordLength measures and Events parses.
 * Teardown goes from the top layer down, since each one stands on the one below.
 */
#include "support/posix/RecordedStick.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "support/posix/FuseMedia.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

bool Run(const std::string& command) {
    const bool ran = ExitCodeOf(command) == 0;
    EXPECT_TRUE(ran) << command;
    return ran;
}

}  // namespace

const char* NameOf(StickFileSystem fileSystem) {
    return fileSystem == StickFileSystem::Ext4 ? "ext4" : "exFAT";
}

RecordedStick::RecordedStick(fs::path workFolder, fs::path mountPoint, StickFileSystem fileSystem,
                             std::uint64_t capacity)
    : served_(workFolder / "served"),
      image_(workFolder / "stick.img"),
      base_(workFolder / "base.img"),
      record_(workFolder / "device.log"),
      mountPoint_(std::move(mountPoint)),
      fileSystem_(fileSystem) {
    { std::ofstream(image_, std::ios::binary); }
    // resize_file needs an existing file, hence the empty one created just above.
    std::error_code error;
    fs::resize_file(image_, capacity, error);
    if (error) {
        ADD_FAILURE() << "cannot make " << image_.string() << ": " << error.message();
        return;
    }
    server_ = StartFuseServer({UT_RECORDING_MEDIUM_PROGRAM, image_.string(), base_.string(),
                               record_.string(), served_.string()},
                              served_);
    // A return from here on leaves mounted_ false; the destructor undoes only the layers that were
    // reached.
    if (server_ == 0) return;
    device_ = std::make_unique<LoopDevice>(served_ / "disk");
    if (device_->Device().empty()) return;
    fs::create_directories(mountPoint_);
    // The inode tables and the journal are written now, not by a thread of
    // the kernel's while the stick is recorded.
    const std::string make =
        fileSystem_ == StickFileSystem::Ext4
            ? "mkfs.ext4 -q -F -b 1024 -E lazy_itable_init=0,lazy_journal_init=0 "
            : "mkfs.exfat ";
    const std::string mount =
        fileSystem_ == StickFileSystem::Ext4 ? "mount -t ext4 " : "mount.exfat-fuse ";
    // The && keeps the mount from being tried on a device that could not be formatted.
    mounted_ = Run(make + device_->Device()) &&
               Run(mount + device_->Device() + " " + mountPoint_.string());
}

// MNT_DETACH takes the mounts away even while files are open on them. The server is killed last,
// as the loop device stands on the file it serves.
RecordedStick::~RecordedStick() {
    if (mounted_ && ::umount2(mountPoint_.c_str(), MNT_DETACH) != 0)
        ADD_FAILURE() << "umount " << mountPoint_.string() << ": " << std::strerror(errno);
    device_.reset();
    if (server_ != 0) {
        if (::umount2(served_.c_str(), MNT_DETACH) != 0)
            ADD_FAILURE() << "umount " << served_.string() << ": " << std::strerror(errno);
        KillFuseServer(server_);
    }
}

bool RecordedStick::StartRecording() {
    if (!mounted_) return false;
    const int root = ::open(mountPoint_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // syncfs pushes the file system's dirty data to the device; the Flush below pushes it on to
    // the image, before the mark makes the server copy that image as the base.
    const bool synced = root >= 0 && ::syncfs(root) == 0;
    if (root >= 0) ::close(root);
    EXPECT_TRUE(synced) << "syncfs " << mountPoint_.string();
    if (!synced || !device_->Flush()) return false;
    std::ofstream mark(served_ / "mark");
    mark << "start\n";
    // The text is buffered until the close, so only after it does the stream's state tell whether
    // the server accepted the mark.
    mark.close();
    EXPECT_TRUE(mark) << "the recording medium took no mark";
    return static_cast<bool>(mark);
}

std::uintmax_t RecordedStick::RecordLength() const {
    std::error_code error;
    const std::uintmax_t length = fs::file_size(record_, error);
    // A record that cannot be measured, such as one no mark has created yet, counts as empty.
    return error ? 0 : length;
}

bool RecordedStick::Unmount() {
    if (!mounted_) return true;
    // Without MNT_DETACH a busy file system makes this fail; mounted_ then stays true, so the call
    // can be repeated or left to the destructor.
    if (::umount2(mountPoint_.c_str(), 0) != 0) return false;
    mounted_ = false;
    // What the file system left in the device's cache reaches the medium.
    return !device_->Attached() || device_->Flush();
}

std::vector<DeviceEvent> RecordedStick::Events(std::uintmax_t upTo) const {
    std::ifstream record(record_, std::ios::binary);
    std::vector<DeviceEvent> events;
    std::uintmax_t read = 0;
    // One byte of kind, then eight of offset and eight of length.
    char header[17];
    while (read + sizeof header <= upTo && record.read(header, sizeof header)) {
        DeviceEvent event;
        event.flush = header[0] == 'F';
        std::uint64_t length = 0;
        std::memcpy(&event.offset, header + 1, 8);
        std::memcpy(&length, header + 9, 8);
        // Only whole records within upTo count. A first write of 512 bytes takes 17 + 512 = 529:
        // upTo 529 returns it, 528 returns nothing. A flush has length 0 and takes just 17.
        if (read + sizeof header + length > upTo) break;
        event.bytes.resize(length);
        if (!record.read(event.bytes.data(), static_cast<std::streamsize>(length))) break;
        read += sizeof header + length;
        events.push_back(std::move(event));
    }
    return events;
}

}  // namespace testing_support
