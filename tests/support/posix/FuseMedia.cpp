#include "support/posix/FuseMedia.h"

#include <signal.h>
#include <spawn.h>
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

dev_t DeviceOf(const fs::path& at) {
    struct stat status {};
    return ::stat(at.c_str(), &status) == 0 ? status.st_dev : 0;
}

}  // namespace

pid_t StartFuseMedium(const fs::path& mountPoint, const std::vector<std::string>& flags,
                      unsigned long long capacity) {
    fs::create_directories(mountPoint);
    const dev_t before = DeviceOf(mountPoint);
    std::vector<std::string> words{UT_LYING_MEDIUM_PROGRAM};
    words.insert(words.end(), flags.begin(), flags.end());
    words.push_back(std::to_string(capacity));
    words.push_back(mountPoint.string());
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

void KillFuseServer(pid_t server) {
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
    if (std::FILE* output = ::popen(("losetup -f --show " + image_.string()).c_str(), "r")) {
        char line[256] = {};
        if (std::fgets(line, sizeof line, output)) device_ = line;
        ::pclose(output);
    }
    while (!device_.empty() && device_.back() == '\n') device_.pop_back();
    if (device_.empty()) {
        ADD_FAILURE() << "no loop device for " << image_.string();
        return;
    }
    server_ = StartFuseMedium(mountPoint_, {"--block-device", device_, image_.string()}, capacity);
}

BlockDeviceStick::~BlockDeviceStick() {
    if (server_ != 0) {
        if (::umount2(mountPoint_.c_str(), MNT_DETACH) != 0)
            ADD_FAILURE() << "umount " << mountPoint_.string() << ": " << std::strerror(errno);
        KillFuseServer(server_);
    }
    if (!device_.empty() && std::system(("losetup -d " + device_).c_str()) != 0)
        ADD_FAILURE() << "losetup -d " << device_;
    std::error_code ignored;
    fs::remove(image_, ignored);
}

}  // namespace testing_support
