// The test drives on Linux: in a private mount namespace of the test process
// (support/MountNamespace.h), E: and F: are sticks whose contents live on a
// memory file system outside /media, bound to /media/ut-e and /media/ut-f
// while they are plugged in, so that a stick taken out keeps what it holds.
// The real media go to /media/ut-k. The program's volume watcher runs in the
// process, on the windows' thread, as in the program, and letters the
// mounts in order: E: and F: first.
#include "support/RemovableMedia.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "framework/qt/QtBackend.h"
#include "framework/qt/VolumeNotifications.h"
#include "framework/qt/VolumeNotifier.h"
#include "platform/Drives.h"
#include "platform/posix/PosixApi.h"
#include "support/MountNamespace.h"
#include "support/WaitUntil.h"
#include "support/posix/FuseMedia.h"

namespace fs = std::filesystem;

namespace {

// Outside /media: the program does not list what is mounted there.
const fs::path kStickStore = "/mnt";

fs::path StickOf(const fs::path& folder) { return kStickStore / folder.filename(); }

std::string MountError(const fs::path& at) {
    return "mount on " + at.string() + ": " + std::strerror(errno);
}

bool MountMemory(const fs::path& at, unsigned long flags, const char* options) {
    fs::create_directories(at);
    const bool mounted = ::mount("ut-medium", at.c_str(), "tmpfs", flags, options) == 0;
    EXPECT_TRUE(mounted) << MountError(at);
    return mounted;
}

bool Bind(const fs::path& from, const fs::path& at) {
    fs::create_directories(at);
    const bool mounted = ::mount(from.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0;
    EXPECT_TRUE(mounted) << MountError(at);
    return mounted;
}

// Detached even while the copy still has a file open there, as a stick
// pulled out: that file takes its writes, the path no longer reaches it.
bool Unmount(const fs::path& at) {
    const bool unmounted = ::umount2(at.c_str(), MNT_DETACH) == 0;
    EXPECT_TRUE(unmounted) << "umount " << at.string() << ": " << std::strerror(errno);
    return unmounted;
}

std::wstring RootOf(const fs::path& folder) {
    return platform::posix::WidePath(folder.string() + "/");
}

// Whether the program's drives have a removable volume at folder, asked on
// the windows' thread, whose drive table it is.
bool Listed(const fs::path& folder) {
    const auto ask = [root = RootOf(folder)] {
        return platform::DriveType(root) == platform::kDriveRemovable;
    };
    return framework::qt::OnWindowThread(ask);
}

// Waits until the volume watcher has taken the change: on the windows'
// thread by running its events, elsewhere while the dialogs run them.
bool AwaitListed(const fs::path& folder, bool listed) {
    const bool taken = testing_support::WaitUntil(
        [&] {
            if (QThread::currentThread() == qApp->thread()) QCoreApplication::processEvents();
            return Listed(folder) == listed;
        },
        std::chrono::seconds(5), std::chrono::milliseconds(2));
    if (!taken) ADD_FAILURE() << folder.string() << (listed ? " did not arrive" : " did not leave");
    return taken;
}

bool Run(const std::string& command) {
    const bool ran = testing_support::ExitCodeOf(command) == 0;
    EXPECT_TRUE(ran) << command;
    return ran;
}

bool IsMountPoint(const fs::path& folder) {
    struct stat inside {};
    struct stat above {};
    return ::stat(folder.c_str(), &inside) == 0 &&
           ::stat(folder.parent_path().c_str(), &above) == 0 && inside.st_dev != above.st_dev;
}

void DropCachedPages(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

const fs::path kHangingStore = kStickStore / "ut-hanging";
const fs::path kHangingImage = kHangingStore / "stick.ext4";
const fs::path kHangingMount = kStickStore / "ut-hanging-stick";

bool MountDrives() {
    if (::geteuid() != 0) return false;
    const std::string error = testing_support::EnterPrivateMediaNamespace();
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return false;
    }
    if (!MountMemory(kStickStore, 0, "mode=0755")) return false;
    static const framework::qt::VolumeNotifier watcher(framework::qt::BroadcastVolumeChange);
    for (const wchar_t letter : {L'E', L'F'}) {
        const fs::path folder = DriveFolder(letter);
        fs::create_directories(StickOf(folder));
        if (!Bind(StickOf(folder), folder) || !AwaitListed(folder, true)) return false;
        EXPECT_EQ(platform::DriveRoot(letter), RootOf(folder))
            << "another removable volume came first";
    }
    return true;
}

}  // namespace

fs::path DriveFolder(wchar_t letter) {
    return "/media/ut-" + std::string(1, static_cast<char>(std::tolower(letter)));
}

bool RemovableDrivesMapped() {
    static const bool mapped = MountDrives();
    return mapped;
}

void Medium::TakeOut() {
    out_ = Unmount(folder_);
    if (out_) AwaitListed(folder_, false);
}

void Medium::PutBack() {
    if (!out_) return;
    out_ = false;
    if (Bind(StickOf(folder_), folder_)) AwaitListed(folder_, true);
}

MediumInK::MediumInK(const char* holderVariable) : driveFolder_(DriveFolder(L'K')) {
    const std::string medium = holderVariable;
    bool mounted = false;
    if (medium == "UT_FULL_MEDIUM_HOLDER") {
        mounted = MountMemory(driveFolder_, 0, "size=64k");
    } else if (medium == "UT_READONLY_MEDIUM_HOLDER") {
        mounted = MountMemory(driveFolder_, MS_RDONLY, "size=64k");
    } else {
        // The FUSE media that scripts/test.sh mounted, bound into the drive.
        const char* mediumVariable = medium == "UT_LYING_MEDIUM_HOLDER"      ? "UT_MEDIUM_LYING"
                                     : medium == "UT_WRAPPING_MEDIUM_HOLDER" ? "UT_MEDIUM_WRAPPING"
                                                                             : "";
        const char* fuseMedium = std::getenv(mediumVariable);
        mounted = fuseMedium && Bind(fuseMedium, driveFolder_);
    }
    if (mounted) holder_ = driveFolder_;
    inserted_ = mounted && AwaitListed(driveFolder_, true);
}

MediumInK::~MediumInK() {
    if (!holder_.empty() && Unmount(driveFolder_)) AwaitListed(driveFolder_, false);
}

std::wstring MediumInK::Root() const { return RootOf(driveFolder_); }

fs::path MediumInK::Folder() const { return driveFolder_; }

MediumAt::MediumAt(fs::path folder) : folder_(std::move(folder)) {
    mounted_ = MountMemory(folder_, 0, "size=1m");
    inserted_ = mounted_ && AwaitListed(folder_, true);
}

MediumAt::~MediumAt() {
    if (mounted_ && Unmount(folder_)) AwaitListed(folder_, false);
}

std::wstring MediumAt::Root() const { return RootOf(folder_); }

HangingStick::HangingStick(fs::path folder, const std::string& label) : folder_(std::move(folder)) {
    server_ = testing_support::StartFuseMedium(kHangingStore, {}, 67108864);
    if (server_ == 0) return;
    if (!Run("truncate -s 8M " + kHangingImage.string() + " && mkfs.ext4 -q -L " + label + " " +
             kHangingImage.string()))
        return;
    loopDevice_ = testing_support::FirstLineOf("losetup -f --show " + kHangingImage.string());
    fs::create_directories(kHangingMount);
    if (loopDevice_.empty() ||
        !Run("mount -o ro,noload " + loopDevice_ + " " + kHangingMount.string()))
        return;
    DropCachedPages(kHangingImage);
    DropCachedPages(loopDevice_);
    ::kill(server_, SIGSTOP);
    deadline_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        answerAsked_.wait_for(lock, std::chrono::seconds(10), [this] { return answered_; });
        answered_ = true;
        ::kill(server_, SIGCONT);
    });
    prepared_ = true;
}

void HangingStick::PlugIn() { pluggedIn_ = Bind(kHangingMount, folder_); }

void HangingStick::Answer() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        answered_ = true;
    }
    answerAsked_.notify_one();
    if (deadline_.joinable()) deadline_.join();
}

bool HangingStick::Answered() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return answered_;
}

HangingStick::~HangingStick() {
    Answer();
    if (pluggedIn_ && Unmount(folder_)) AwaitListed(folder_, false);
    if (IsMountPoint(kHangingMount)) Unmount(kHangingMount);
    if (!loopDevice_.empty()) Run("losetup -d " + loopDevice_);
    if (server_ > 0) testing_support::KillFuseServer(server_);
    if (IsMountPoint(kHangingStore)) Unmount(kHangingStore);
}

UnansweringMedium::UnansweringMedium(fs::path folder) : own_(folder), folder_(std::move(folder)) {
    own_.TakeOut();
    // A medium of 16 MiB, far more than the tests write: it does not lie.
    server_ = testing_support::StartFuseMedium(folder_, {}, 16777216);
    prepared_ = server_ != 0 && AwaitListed(folder_, true);
}

void UnansweringMedium::StopAnswering() {
    if (server_ <= 0) return;
    testing_support::KillFuseServer(server_);
    server_ = 0;
    // The kernel answers from what it learnt of the root for a moment (one
    // second by default) before it asks the server that has gone.
    struct stat status {};
    if (!testing_support::WaitUntil([&] { return ::stat(folder_.c_str(), &status) != 0; },
                                    std::chrono::seconds(5), std::chrono::milliseconds(20)))
        ADD_FAILURE() << folder_.string() << " still answers";
}

void UnansweringMedium::Hang() {
    if (server_ > 0) ::kill(server_, SIGSTOP);
}

void UnansweringMedium::Answer() {
    StopAnswering();
    if (prepared_ && Unmount(folder_)) AwaitListed(folder_, false);
    prepared_ = false;
    own_.PutBack();
}
