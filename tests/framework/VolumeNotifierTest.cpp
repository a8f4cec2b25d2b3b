// Volume changes through the Qt event loop: a mount below /media (in a
// private mount namespace) arrives at the handler while the loop runs, and
// its unmount leaves. Needs root; skipped without it unless UT_REQUIRE_MEDIA
// is set.
#include "framework/qt/VolumeNotifier.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Drives.h"
#include "support/MountNamespace.h"
#include "support/TestFiles.h"
#include "ui/DriveList.h"

using namespace framework;
using namespace platform;

namespace {

TEST(VolumeNotifier, DeliversAMountAndItsUnmountFromTheEventLoop) {
    UT_SKIP_UNLESS(::geteuid() == 0, "mount tests need root");
    ASSERT_EQ(testing_support::EnterPrivateMediaNamespace(), "");
    // The test program's own application object where it has one.
    int argc = 1;
    char name[] = "volume_notifier_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> ownApp;
    if (!QCoreApplication::instance()) ownApp = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *QCoreApplication::instance();

    std::vector<std::pair<unsigned, std::uint32_t>> notices;
    qt::VolumeNotifier notifier([&](unsigned event, std::uint32_t unitMask) {
        notices.emplace_back(event, unitMask);
        app.quit();
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &app, &QCoreApplication::quit);
    const auto runUntilNotified = [&] {
        giveUp.start(5000);
        app.exec();
    };

    std::filesystem::create_directories("/media/card");
    ASSERT_EQ(::mount("ut-card", "/media/card", "tmpfs", 0, "size=64k"), 0);
    runUntilNotified();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, kDeviceArrival);
    const wchar_t letter = DriveLetterFromMask(notices[0].second);
    EXPECT_EQ(DriveRoot(letter), L"/media/card/");
    EXPECT_EQ(DriveType(L"/media/card/"), kDriveRemovable);

    notices.clear();
    ASSERT_EQ(::umount("/media/card"), 0);
    runUntilNotified();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, kDeviceRemoveComplete);
    EXPECT_EQ(notices[0].second, 1u << (letter - L'A'));
    EXPECT_EQ(DriveType(L"/media/card/"), kDriveNoRootDir);
}

}  // namespace
