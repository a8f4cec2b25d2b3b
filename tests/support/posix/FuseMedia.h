#pragma once
// The tests' FUSE media (ut_lying_medium, tests/support/posix/LyingMedium.cpp)
// mounted by a test process itself, in whatever mount namespace it is in
// (root). scripts/test.sh mounts the shared ones; these are a test's own.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A shell command's exit status (-1 when it did not end normally), its output
// and error output discarded.
int ExitCodeOf(const std::string& command);
// What the shell command prints on its first line, without the line's end.
std::string FirstLineOf(const std::string& command);

// A loop device over a file for the object's lifetime (root).
class LoopDevice {
public:
    explicit LoopDevice(const std::filesystem::path& file);
    ~LoopDevice();
    LoopDevice(const LoopDevice&) = delete;
    LoopDevice& operator=(const LoopDevice&) = delete;

    // Such as /dev/loop3; empty (and a test failure) when none could be had.
    const std::string& Device() const { return device_; }
    // Every cached write of the device handed to the file and flushed, and
    // the device's cache dropped: what it reads next comes from the file.
    bool Flush() const;
    // False once the device has let go of its file: detached, or set to
    // detach itself when it was last closed (as an eject under Wine leaves
    // a stick on a loop device), which hands the file its cached writes.
    bool Attached() const;

private:
    std::string device_;
};

// Starts a FUSE server (the program and its arguments, the last of them
// mountPoint, made if missing) and waits until it has mounted. The server's
// process, or 0 (and a test failure) when it did not mount.
pid_t StartFuseServer(std::vector<std::string> programAndArguments,
                      const std::filesystem::path& mountPoint);

// Starts the medium's server with the given mode flags and capacity on
// mountPoint (made if missing) and waits until it has mounted. The server's
// process, or 0 (and a test failure) when it did not mount.
pid_t StartFuseMedium(const std::filesystem::path& mountPoint,
                      const std::vector<std::string>& flags, unsigned long long capacity);

// Ends the server at once (the mount stays, no longer answering) and reaps it.
void KillFuseServer(pid_t server);

// A folder on a medium of its own whose open (and create) of the file named
// slowName takes the given time, so that a test knows what happens between
// two files: for example an update folder whose second file is slow to open
// while the test pulls the destination. While that open waits, every other
// request to the folder's medium waits too. It holds far more than a test
// writes. Unmounted at destruction.
class SlowSourceFolder {
public:
    SlowSourceFolder(std::filesystem::path mountPoint, std::string slowName, int milliseconds);
    ~SlowSourceFolder();
    SlowSourceFolder(const SlowSourceFolder&) = delete;
    SlowSourceFolder& operator=(const SlowSourceFolder&) = delete;

    bool Mounted() const { return server_ != 0; }
    const std::filesystem::path& Path() const { return mountPoint_; }

private:
    std::filesystem::path mountPoint_;
    pid_t server_ = 0;
};

// A stick served from user space over a block device, as ntfs-3g and
// exfat-fuse serve one (fuseblk; root): the medium in its block-device mode
// on a loop device over a new image file of the given size, mounted at
// mountPoint (made if missing). The device's own cache hides the bytes that
// go bad behind it once a file is flushed; only a read past that cache sees
// them. Unmounted, its loop device detached and the image removed at
// destruction.
class BlockDeviceStick {
public:
    BlockDeviceStick(std::filesystem::path mountPoint, std::filesystem::path image,
                     unsigned long long capacity);
    ~BlockDeviceStick();
    BlockDeviceStick(const BlockDeviceStick&) = delete;
    BlockDeviceStick& operator=(const BlockDeviceStick&) = delete;

    bool Mounted() const { return server_ != 0; }
    // The loop device, such as /dev/loop3.
    const std::string& Device() const { return device_; }

private:
    std::filesystem::path mountPoint_;
    std::filesystem::path image_;
    std::string device_;
    pid_t server_ = 0;
};

}  // namespace testing_support
