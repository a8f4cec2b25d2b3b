// The held destination's contract, run against the Linux and the Windows
// halves: names resolved beneath the held root only, removals and renames of
// regular files only, and a root that counts as held only while its path
// still names the folder that was opened.
#include "platform/Destination.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/File.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

TEST(DestinationTest, HoldsAFolderWhileItsPathNamesIt) {
    testing_support::TempFolder temp;
    const fs::path root = temp.Path() / "drive";
    fs::create_directory(root);
    platform::Destination destination;
    EXPECT_FALSE(destination.Hold(testing_support::FolderText(temp.Path() / "absent")));
    ASSERT_TRUE(destination.Hold(testing_support::FolderText(root)));
    EXPECT_TRUE(destination.StillHeld());

    // Another folder at the same path, as the bare mount-point folder is once
    // the medium has gone.
    fs::rename(root, temp.Path() / "gone");
    EXPECT_FALSE(destination.StillHeld());
    fs::create_directory(root);
    EXPECT_FALSE(destination.StillHeld());
    // Linux goes on writing into the folder it holds; Wine refuses once that
    // folder has moved. Neither writes into the folder the path names now.
    platform::File file;
    const bool taken = file.CreateForWriting(destination, L"a.bin");
    file.Close();
    EXPECT_FALSE(fs::exists(root / "a.bin"));
#ifndef _WIN32
    EXPECT_TRUE(taken);
    EXPECT_TRUE(fs::exists(temp.Path() / "gone" / "a.bin"));
#else
    static_cast<void>(taken);
#endif
}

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
    EXPECT_TRUE(destination.FlushRoot());

    EXPECT_TRUE(destination.RemoveFile(L"c.bin"));
    EXPECT_FALSE(fs::exists(temp.Path() / "c.bin"));
}

}  // namespace
