// The held destination's contract, run against the Linux and the Windows
// halves: names resolved beneath the held root only, removals and renames of
// regular files only, and a root that counts as held only while its path
// still names the folder that was opened.
#include "platform/Destination.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/File.h"
#include "support/SpecialFiles.h"
#include "support/TestFiles.h"

#ifndef _WIN32
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#endif

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

TEST(DestinationTest, HoldsAFolderWhileItsPathNamesIt) {
    testing_support::TempFolder temp;
    const fs::path drive = temp.Path() / "drive";
    fs::create_directory(drive);
    platform::Destination destination;
    EXPECT_FALSE(destination.Hold(testing_support::FolderText(temp.Path() / "absent")));
    const std::wstring root = testing_support::RemovableRootOf(drive);
    ASSERT_TRUE(destination.Hold(root));
    EXPECT_TRUE(destination.StillHeld());

    // Another folder at the same path, as the bare mount-point folder is once
    // the medium has gone: natively the volume unmounted (lazily, so the held
    // folder still takes writes), under Wine the drive's folder moved away.
    const fs::path atRoot(root);
#ifdef _WIN32
    fs::rename(drive, temp.Path() / "gone");
    EXPECT_FALSE(destination.StillHeld());
    fs::create_directory(drive);
#else
    ASSERT_EQ(::umount2(atRoot.c_str(), MNT_DETACH), 0) << std::strerror(errno);
#endif
    EXPECT_FALSE(destination.StillHeld());
    // Linux goes on writing into the folder it holds; Wine refuses once that
    // folder has moved. Neither writes into the folder the path names now.
    platform::File file;
    const bool taken = file.CreateForWriting(destination, L"a.bin");
    file.Close();
    EXPECT_FALSE(fs::exists(atRoot / "a.bin"));
#ifndef _WIN32
    EXPECT_TRUE(taken);
    EXPECT_TRUE(fs::exists(drive / "a.bin"));
#else
    static_cast<void>(taken);
#endif
}

#ifndef _WIN32
// The held root is a removable volume's mount point, mounted there now, the
// rule by which the drive list shows it: not any folder, not a folder below
// such a mount point, and not the bare folder a pulled stick leaves behind,
// whoever asks, whether or not the drive list asked first.
TEST(DestinationTest, HoldsOnlyARemovableVolumeMountedAtTheRoot) {
    testing_support::TempFolder temp;
    fs::create_directory(temp.Path() / "drive");
    const fs::path mounted(testing_support::RemovableRootOf(temp.Path() / "drive"));
    fs::create_directory(mounted / "sub");
    EXPECT_FALSE(platform::Destination().Hold(temp.Prefix())) << "a folder of the system disk";
    EXPECT_FALSE(platform::Destination().Hold(testing_support::FolderText(mounted / "sub")))
        << "a folder below the mount point";
    EXPECT_TRUE(platform::Destination().Hold(testing_support::FolderText(mounted)));
    ASSERT_EQ(::umount(mounted.c_str()), 0) << std::strerror(errno);
    EXPECT_FALSE(platform::Destination().Hold(testing_support::FolderText(mounted)))
        << "the bare mount-point folder";
}
#endif

TEST(DestinationTest, RemovesAndRenamesRegularFilesOnly) {
    testing_support::TempFolder temp;
    const testing_support::HeldFolder held(temp.Prefix());
    const platform::Destination& destination = held.Get();
    WriteBytes(temp.Path() / "a.bin", "a");
    WriteBytes(temp.Path() / "b.bin", "b");
    fs::create_directory(temp.Path() / "folder");

    EXPECT_TRUE(destination.RemoveFile(L"free.bin")) << "a free name is free afterwards";
    EXPECT_FALSE(destination.RemoveFile(L"folder"));
    EXPECT_TRUE(fs::is_directory(temp.Path() / "folder"));

    EXPECT_FALSE(destination.RenameFile(L"a.bin", L"folder"));
    EXPECT_FALSE(destination.RenameFile(L"folder", L"c.bin"));
    EXPECT_TRUE(destination.RenameFile(L"a.bin", L"b.bin")) << "replaces a regular file";
    EXPECT_FALSE(fs::exists(temp.Path() / "a.bin"));
    EXPECT_EQ(ReadBytes(temp.Path() / "b.bin"), "a");
    EXPECT_TRUE(destination.RenameFile(L"b.bin", L"c.bin"));
    EXPECT_EQ(ReadBytes(temp.Path() / "c.bin"), "a");
    EXPECT_TRUE(destination.FlushFolderOf(L"c.bin"));

    EXPECT_TRUE(destination.RemoveFile(L"c.bin"));
    EXPECT_FALSE(fs::exists(temp.Path() / "c.bin"));
}

#ifndef _WIN32
// Names beneath a folder held as a destination that must not be written
// through (links that lead off it, a path that climbs out of it) and one that
// must; the files outside stay as they were. True when all hold.
bool NamesResolveBeneathTheRootOnly() {
    testing_support::TempFolder temp;
    const fs::path drive = temp.Path() / "drive";
    const fs::path outside = temp.Path() / "outside";
    fs::create_directories(drive / "sub");
    fs::create_directories(outside);
    WriteBytes(outside / "profile", "the user's own");
    testing_support::MakeSymbolicLink(outside / "profile", drive / "file-link.bin");
    testing_support::MakeSymbolicLink(outside / "new.bin", drive / "dangling.bin");
    testing_support::MakeSymbolicLink(outside, drive / "folder-link");
    platform::Destination destination;
    if (!destination.Hold(testing_support::RemovableRootOf(drive))) return false;
    bool ok = true;
    for (const wchar_t* refused : {L"file-link.bin", L"dangling.bin", L"folder-link\\a.bin",
                                   L"..\\outside\\profile", L"sub\\..\\..\\outside\\b.bin"}) {
        platform::File file;
        if (file.CreateForWriting(destination, refused)) {
            ADD_FAILURE() << "written through " << fs::path(refused).string();
            ok = false;
        }
    }
    platform::File inside;
    ok = inside.CreateForWriting(destination, L"sub\\c.bin") && ok;
    inside.Close();
    return ok && fs::is_regular_file(drive / "sub" / "c.bin") &&
           ReadBytes(outside / "profile") == "the user's own" && !fs::exists(outside / "new.bin") &&
           !fs::exists(outside / "a.bin") && !fs::exists(outside / "b.bin");
}

TEST(DestinationTest, NamesResolveBeneathTheRootOnly) {
    EXPECT_TRUE(NamesResolveBeneathTheRootOnly());
}

// A kernel without openat2, or a sandbox that refuses it as containers do,
// gets the same rules one path part at a time: here a seccomp filter of the
// test's child process answers openat2 with ENOSYS. The child's exit status.
int ResolveBeneathWithoutOpenat2() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    const bool refused = ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0 &&
                         ::syscall(SYS_openat2, -1, "", nullptr, 0) == -1 && errno == ENOSYS;
    return refused && NamesResolveBeneathTheRootOnly() ? 0 : 1;
}

TEST(DestinationTest, NamesResolveBeneathTheRootOnlyWithoutOpenat2) {
    EXPECT_EXIT(std::_Exit(ResolveBeneathWithoutOpenat2()), testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
