/*
 * Copies single files into a held folder, reads them back, and checks both the result code and the
 * bytes left on disk. Most tests write source.bin into a temporary folder, copy it within that
 * folder through Copy or CopyTo, and look at the outcome with file helpers that do not go through
 * the copier. Tests that need a full, read-only or otherwise limited medium get its folder through
 * UT_MEDIUM_OR_SKIP and hold that one instead of held_.
 */
#include "update/FileCopier.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/File.h"
#include "platform/FileBlocks.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::PatternBytes;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// The copier takes the source as a full path but the destination as a held folder plus a name, so
// the fixture offers both forms, and a std::filesystem path for looking at each file.
class CopierTest : public testing::Test {
protected:
    // Prefix is joined to the name directly, so it has to end in a separator.
    std::wstring Source() const { return folder_.Prefix() + L"source.bin"; }
    CopyResult CopyTo(const std::wstring& name,
                      CopyCreation creation = CopyCreation::ReplaceExisting) const {
        return CopyUpdateFile(Source(), held_, name, creation);
    }
    CopyResult Copy() const { return CopyTo(L"copy.bin"); }
    std::wstring DestinationPath() const { return folder_.Prefix() + L"copy.bin"; }
    fs::path SourceFile() const { return folder_.Path() / "source.bin"; }
    fs::path DestinationFile() const { return folder_.Path() / "copy.bin"; }

    // Must stay declared before held_, which is built from its Prefix. Members are destroyed in
    // reverse, so the hold is let go before the folder's own cleanup.
    testing_support::TempFolder folder_;
    testing_support::HeldFolder held_{folder_.Prefix()};
};

TEST_F(CopierTest, CopiesEveryByte) {
    // Around the 512-byte steps, and larger than the file layer's write gathering.
    for (std::size_t size :
         {0u, 1u, 511u, 512u, 513u, 1000u, 1024u, 65536u, 3u * 1024 * 1024 + 7}) {
        SCOPED_TRACE(size);
        const std::string bytes = PatternBytes(size);
        WriteBytes(SourceFile(), bytes);
        // The destination stays from one pass to the next, so every size after the first also
        // replaces an existing file. Size 0 must succeed too and leave an empty file.
        ASSERT_EQ(Copy(), CR_OK);
        EXPECT_EQ(ReadBackUpdateFile(Source(), held_, L"copy.bin"), CR_OK);
        const std::string copied = ReadBytes(DestinationFile());
        EXPECT_EQ(copied.size(), bytes.size());
        // EXPECT_TRUE over == keeps a mismatch from printing megabytes; the size check above tells
        // a wrong length from wrong content.
        EXPECT_TRUE(copied == bytes);
    }
}

TEST_F(CopierTest, ReplacesLongerFile) {
    // 5000 old bytes against 1000 new ones: if the file were overwritten without being cut, 4000
    // of the old bytes would remain at the end.
    WriteBytes(DestinationFile(), std::string(5000, 'x'));
    WriteBytes(SourceFile(), PatternBytes(1000));
    ASSERT_EQ(Copy(), CR_OK);
    EXPECT_TRUE(ReadBytes(DestinationFile()) == PatternBytes(1000));
}

// A user's file hard-linked to an old update file: the update file is made
// afresh, and the user's keeps its bytes.
TEST_F(CopierTest, AFileThatOtherNamesShareIsMadeAfresh) {
    WriteBytes(DestinationFile(), "the old update file");
    // Both names now lead to the same bytes, so writing into copy.bin in place would change
    // user.txt as well.
    fs::create_hard_link(DestinationFile(), folder_.Path() / "user.txt");
    WriteBytes(SourceFile(), PatternBytes(1000));
    ASSERT_EQ(Copy(), CR_OK);
    EXPECT_TRUE(ReadBytes(DestinationFile()) == PatternBytes(1000));
    EXPECT_EQ(ReadBytes(folder_.Path() / "user.txt"), "the old update file");
    // A count of 1 shows that copy.bin is a new file and no longer a second name for user.txt.
    EXPECT_EQ(fs::hard_link_count(DestinationFile()), 1u);
}

TEST_F(CopierTest, ANameThatMustBeFreeLeavesAnExistingFileAlone) {
    WriteBytes(DestinationFile(), "someone else's");
    WriteBytes(SourceFile(), PatternBytes(1000));
    EXPECT_EQ(CopyTo(L"copy.bin", CopyCreation::NameMustBeFree), CR_DST_OPEN);
    EXPECT_EQ(ReadBytes(DestinationFile()), "someone else's");
    // The same mode succeeds with a free name, so the refusal above came from the existing file.
    EXPECT_EQ(CopyTo(L"new.bin", CopyCreation::NameMustBeFree), CR_OK);
    EXPECT_TRUE(ReadBytes(folder_.Path() / "new.bin") == PatternBytes(1000));
}

// The read-back finds any difference between the source and what the
// destination holds, in length or in content.
TEST_F(CopierTest, ReadBackTellsEveryDifference) {
    // The source is one block and 44 KiB long, so the comparison has to go on into a second,
    // partly filled block.
    constexpr std::size_t kBlockBytes = platform::file_blocks::kMediumBlockBytes;
    const std::string bytes = PatternBytes(kBlockBytes + 44 * 1024);
    WriteBytes(SourceFile(), bytes);
    std::string changed = bytes;
    // Flipping the lowest bit makes the byte differ whatever the pattern holds there.
    changed[kBlockBytes + 34 * 1024] ^= 1;
    // The shorter and longer contents match the source as far as both go, so only the length, one
    // byte off either way, can give them away.
    const struct {
        const char* what;
        std::string onDrive;
        CopyResult result;
    } cases[] = {
        {"the same bytes", bytes, CR_OK},
        {"a byte changed in the second block", changed, CR_IO_ERROR},
        {"shorter", bytes.substr(0, bytes.size() - 1), CR_IO_ERROR},
        {"longer", bytes + "x", CR_IO_ERROR},
    };
    for (const auto& c : cases) {
        WriteBytes(DestinationFile(), c.onDrive);
        EXPECT_EQ(ReadBackUpdateFile(Source(), held_, L"copy.bin"), c.result) << c.what;
    }
    // A missing destination counts as a failed read-back, with the same code as wrong content, not
    // as a failure to open.
    fs::remove(DestinationFile());
    EXPECT_EQ(ReadBackUpdateFile(Source(), held_, L"copy.bin"), CR_IO_ERROR) << "missing";
}

TEST_F(CopierTest, MissingDestinationFolderLeavesSourceClosed) {
    WriteBytes(SourceFile(), PatternBytes(100));
    EXPECT_EQ(CopyTo(L"absent\\copy.bin"), CR_DST_OPEN);
    EXPECT_FALSE(fs::exists(folder_.Path() / "absent"));
    // An open file keeps other openers out, as the tests with a holder show, so this succeeds only
    // if the copier has let go of the source.
    platform::File again;
    EXPECT_TRUE(again.OpenForReading(Source())) << "the source is closed again";
}

TEST_F(CopierTest, SourceThatDoesNotOpenCreatesNothing) {
    fs::create_directory(folder_.Path() / "folder");
    EXPECT_EQ(CopyUpdateFile(folder_.Prefix() + L"folder", held_, L"copy.bin"), CR_SRC_OPEN);
    EXPECT_EQ(CopyUpdateFile(folder_.Prefix(), held_, L"copy.bin"), CR_SRC_OPEN)
        << "the folder itself";
    EXPECT_EQ(CopyUpdateFile(folder_.Prefix() + L"missing.bin", held_, L"copy.bin"), CR_SRC_OPEN);

    // From here on the source exists, so the next refusal can only come from the holder.
    WriteBytes(SourceFile(), PatternBytes(100));
    {
        platform::File holder;
        ASSERT_TRUE(holder.OpenForReading(Source()));
        EXPECT_EQ(Copy(), CR_SRC_OPEN) << "held by another opener";
    }
    // Checked after all the attempts: none of them may create the destination before its source is
    // open.
    EXPECT_FALSE(fs::exists(DestinationFile()));
}

TEST_F(CopierTest, DestinationHeldElsewhereKeepsItsContent) {
    WriteBytes(SourceFile(), PatternBytes(100));
    WriteBytes(DestinationFile(), "in use");
    {
        platform::File holder;
        ASSERT_TRUE(holder.OpenForReading(DestinationPath()));
        EXPECT_EQ(Copy(), CR_DST_OPEN);
    }
    // Read after the holder's block has ended, since the holder shuts others out. The old content
    // shows that the failed copy did not empty the file first.
    EXPECT_EQ(ReadBytes(DestinationFile()), "in use");
    platform::File again;
    EXPECT_TRUE(again.OpenForReading(Source())) << "the source is closed again";
}

TEST_F(CopierTest, FullMediumKeepsPartialFile) {
    UT_MEDIUM_OR_SKIP(medium, "UT_MEDIUM_FULL");
    // The medium needs some free room but less than these 204800 bytes, because the checks below
    // want a part of the file written and not the whole.
    const std::string bytes = PatternBytes(200 * 1024);
    WriteBytes(SourceFile(), bytes);
    const fs::path partial = fs::path(medium) / "big.bin";
    // Declared before the hold, so it is destroyed after it: the folder is let go first, then the
    // file is removed.
    const testing_support::RemovedAtEnd cleanup(partial);

    const testing_support::HeldFolder held(medium);
    EXPECT_EQ(CopyUpdateFile(Source(), held, L"big.bin"), CR_DISK_FULL);
    ASSERT_TRUE(fs::exists(partial));
    const std::string written = ReadBytes(partial);
    EXPECT_GT(written.size(), 0u);
    EXPECT_LT(written.size(), bytes.size());
    EXPECT_TRUE(written == bytes.substr(0, written.size()))
        << "the partial file holds the first bytes";
    platform::File again;
    EXPECT_TRUE(again.CreateForWriting(held, L"big.bin")) << "the destination is closed again";
}

// A full FAT root folder, an ext4 without free inodes: the medium has room
// for bytes but none for another file, which is a full medium all the same.
TEST_F(CopierTest, NoRoomForAnotherFileIsDiskFull) {
    UT_MEDIUM_OR_SKIP(medium, "UT_MEDIUM_NO_ENTRIES");
    WriteBytes(SourceFile(), PatternBytes(100));
    const testing_support::HeldFolder held(medium);
    // The code is the same as for running out of bytes, but here no partial file is left.
    EXPECT_EQ(CopyUpdateFile(Source(), held, L"copy.bin"), CR_DISK_FULL);
    EXPECT_FALSE(fs::exists(fs::path(medium) / "copy.bin"));
}

// Every byte written and flushed, but the folder's entry never reaches a
// medium that cannot flush a folder: the copy fails.
TEST_F(CopierTest, AFolderFlushTheMediumRefusesFailsTheCopy) {
    UT_MEDIUM_OR_SKIP(medium, "UT_MEDIUM_UNFLUSHABLE");
    WriteBytes(SourceFile(), PatternBytes(100));
    // Set up before the copy, because the file may stay behind although the copy reports failure.
    const testing_support::RemovedAtEnd cleanup(fs::path(medium) / "copy.bin");
    const testing_support::HeldFolder held(medium);
    EXPECT_EQ(CopyUpdateFile(Source(), held, L"copy.bin"), CR_IO_ERROR);
}

TEST_F(CopierTest, ReadOnlyMediumRefusesDestination) {
    UT_MEDIUM_OR_SKIP(medium, "UT_MEDIUM_READONLY");
    WriteBytes(SourceFile(), PatternBytes(100));
    const testing_support::HeldFolder held(medium);
    // A medium that refuses the new file gets a different code from one that has no room for it.
    EXPECT_EQ(CopyUpdateFile(Source(), held, L"copy.bin"), CR_DST_OPEN);
    EXPECT_FALSE(fs::exists(fs::path(medium) / "copy.bin"));
}

}  // namespace
