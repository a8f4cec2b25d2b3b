/*
 * Puts FUSE servers and loop devices at a test's disposal by running losetup in a shell, spawning
 * the server's program and detaching mounts with umount2. StartFuseMedium builds a command line
 * for StartFuseServer, which returns a process id only once the mount is seen. The two classes
 * that mount a medium keep that id, with 0 for nothing mounted, and their destructors take down
 * what was set up. A failed mount or loop device becomes a test failure and leaves the id 0 or the
 * device name empty.
 */
#include "support/posix/FuseMedia.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "support/WaitUntil.h"

namespace fs = std::filesystem;

namespace testing_support {

namespace {

// A mounted file system has its own device number, so a change of this value at a path shows that
// a mount has appeared there.
dev_t DeviceOf(const fs::path& at) {
    struct stat status {};
    return ::stat(at.c_str(), &status) == 0 ? status.st_dev : 0;
}

}  // namespace

int ExitCodeOf(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    // A command the shell cannot find gives 127; one ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FirstLineOf(const std::string& command) {
    std::string line;
    if (std::FILE* output = ::popen(command.c_str(), "r")) {
        char buffer[256] = {};
        if (std::fgets(buffer, sizeof buffer, output)) line = buffer;
        ::pclose(output);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

LoopDevice::LoopDevice(const fs::path& file) {
    device_ = FirstLineOf("losetup -f --show " + file.string());
    if (device_.empty()) ADD_FAILURE() << "no loop device for " << file.string();
}

LoopDevice::~LoopDevice() {
    // A device that has already let go of its file is skipped, since detaching it again would fail
    // and be reported.
    if (Attached() && ExitCodeOf("losetup -d " + device_) != 0)
        ADD_FAILURE() << "losetup -d " << device_;
}

bool LoopDevice::Flush() const {
    const int handle = ::open(device_.c_str(), O_RDONLY | O_CLOEXEC);
    // The order matters: fsync hands written pages to the file and reports a write error, then
    // BLKFLSBUF drops the cache.
    const bool flushed = handle >= 0 && ::fsync(handle) == 0 && ::ioctl(handle, BLKFLSBUF, 0) == 0;
    if (handle >= 0) ::close(handle);
    EXPECT_TRUE(flushed) << "flush " << device_ << ": " << std::strerror(errno);
    return flushed;
}

bool LoopDevice::Attached() const {
    std::error_code error;
    // The kernel shows this entry only while a file is bound: /dev/loop3 is looked up as
    // /sys/block/loop3/loop/backing_file.
    return !device_.empty() &&
           fs::exists("/sys/block" / fs::path(device_).filename() / "loop" / "backing_file", error);
}

pid_t StartFuseServer(std::vector<std::string> words, const fs::path& mountPoint) {
    fs::create_directories(mountPoint);
    // Taken before the server starts; read later, it could already be the new mount's number and
    // the wait would never see a change.
    const dev_t before = DeviceOf(mountPoint);
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t server = 0;
    if (::posix_spawn(&server, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << arguments[0];
        return 0;
    }
    if (!WaitUntil([&] { return DeviceOf(mountPoint) != before; }, std::chrono::seconds(5),
                   std::chrono::milliseconds(10))) {
        ADD_FAILURE() << "the FUSE medium did not mount on " << mountPoint.string();
        KillFuseServer(server);
        return 0;
    }
    return server;
}

pid_t StartFuseMedium(const fs::path& mountPoint, const std::vector<std::string>& flags,
                      unsigned long long capacity) {
    // Flags come before the two positional words, as in "--slow-open b.bin=500 1073741824 /mnt/a"
    // after the program.
    std::vector<std::string> words{UT_LYING_MEDIUM_PROGRAM};
    words.insert(words.end(), flags.begin(), flags.end());
    words.push_back(std::to_string(capacity));
    words.push_back(mountPoint.string());
    return StartFuseServer(std::move(words), mountPoint);
}

void KillFuseServer(pid_t server) {
    // To kill, 0 means the test's own process group and -1 nearly every process, so neither may
    // reach it.
    if (server <= 0) return;
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
}

SlowSourceFolder::SlowSourceFolder(fs::path mountPoint, std::string slowName, int milliseconds)
    : mountPoint_(std::move(mountPoint)) {
    server_ = StartFuseMedium(
        mountPoint_, {"--slow-open", slowName + "=" + std::to_string(milliseconds)}, 1ULL << 30);
}

SlowSourceFolder::~SlowSourceFolder() {
    if (server_ == 0) return;
    // Detached first, so that no one waits on a server that is gone.
    if (::umount2(mountPoint_.c_str(), MNT_DETACH) != 0)
        ADD_FAILURE() << "umount " << mountPoint_.string() << ": " << std::strerror(errno);
    KillFuseServer(server_);
}

BlockDeviceStick::BlockDeviceStick(fs::path mountPoint, fs::path image, unsigned long long capacity)
    : mountPoint_(std::move(mountPoint)), image_(std::move(image)) {
    std::error_code error;
    { std::ofstream(image_, std::ios::binary); }
    fs::resize_file(image_, capacity, error);
    if (error) {
        ADD_FAILURE() << "cannot make " << image_.string() << ": " << error.message();
        return;
    }
    device_ = FirstLineOf("losetup -f --show " + image_.string());
    if (device_.empty()) {
        ADD_FAILURE() << "no loop device for " << image_.string();
        return;
    }
    // The medium takes only a capacity that is a non-zero multiple of its 4096-byte cluster:
    // 1048576 gives 256 clusters.
    server_ = StartFuseMedium(mountPoint_, {"--block-device", device_, image_.string()}, capacity);
}

BlockDeviceStick::~BlockDeviceStick() {
    if (server_ != 0) {
        if (::umount2(mountPoint_.c_str(), MNT_DETACH) != 0)
            ADD_FAILURE() << "umount " << mountPoint_.string() << ": " << std::strerror(errno);
        // The server holds the loop device open, so it is ended and reaped before the device is
        // detached and the image removed.
        KillFuseServer(server_);
    }
    if (!device_.empty() && std::system(("losetup -d " + device_).c_str()) != 0)
        ADD_FAILURE() << "losetup -d " << device_;
    std::error_code ignored;
    fs::remove(image_, ignored);
}

}  // namespace testing_support
