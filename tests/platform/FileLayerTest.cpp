// The file services' contract, run against the Linux and the Windows halves.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/File.h"
#include "platform/MediumFile.h"
#include "platform/SystemFile.h"
#include "platform/Text.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::File;
using platform::FileError;
using platform::FileErrorCause;
using testing_support::PatternBytes;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

constexpr std::size_t kBlockBytes = platform::file_blocks::kBlockBytes;

// Runs the operation and returns the cause of the FileError it throws, or None when it throws
// nothing; another kind of exception passes through. The operation is a plain function pointer, so
// a lambda given here cannot capture and takes the file as its argument.
FileErrorCause CauseOf(void (*operation)(File&), File& file) {
    try {
        operation(file);
    } catch (const FileError& error) {
        return error.Cause();
    }
    return FileErrorCause::None;
}

TEST(FileLayerTest, OpensWithoutSharing) {
    testing_support::TempFolder folder;
    const std::wstring path = folder.Prefix() + L"held.bin";
    WriteBytes(folder.Path() / "held.bin", "content");

    const testing_support::HeldFolder held(folder.Prefix());
    File reader;
    ASSERT_TRUE(reader.OpenForReading(path));
    File second;
    EXPECT_FALSE(second.OpenForReading(path));
    // A create has to be refused before it empties the file; truncating first would lose the
    // content that is checked below.
    EXPECT_FALSE(second.CreateForWriting(held, L"held.bin"));
    reader.Close();
    EXPECT_EQ(ReadBytes(folder.Path() / "held.bin"), "content")
        << "a refused create empties nothing";

    File writer;
    ASSERT_TRUE(writer.CreateForWriting(held, L"held.bin"));
    EXPECT_FALSE(second.OpenForReading(path));
    writer.Close();
    EXPECT_EQ(ReadBytes(folder.Path() / "held.bin"), "") << "created for writing means emptied";
    EXPECT_TRUE(second.OpenForReading(path));
}

TEST(FileLayerTest, ReadsBackFromTheMediumInAlignedWholeBlocksOnly) {
    testing_support::TempFolder folder;
    const std::string bytes = PatternBytes(2 * platform::file_blocks::kMediumBlockBytes + 5000);
    WriteBytes(folder.Path() / "back.bin", bytes);
    const std::wstring path = folder.Prefix() + L"back.bin";
    const testing_support::HeldFolder held(folder.Prefix());

    {
        // The inner scope ends the MediumFile before sf::Open takes the same path below; while it
        // is open, other openers are refused.
        platform::MediumFile file;
        ASSERT_TRUE(file.Open(held, L"back.bin"));
        File other;
        EXPECT_FALSE(other.OpenForReading(path)) << "read back without sharing";
        std::string back;
        // ReadNext gives the number of bytes now at Data() and zero at the end, so each piece is
        // copied out before the next call.
        while (const std::size_t got = file.ReadNext())
            back.append(reinterpret_cast<const char*>(file.Data()), got);
        EXPECT_TRUE(back == bytes);
    }
    EXPECT_FALSE(platform::MediumFile().Open(held, L"absent.bin"));

    // The medium takes whole aligned sectors only; the file layer refuses a
    // slip on every system, not only where the medium would.
    namespace sf = platform::system_file;
    namespace blocks = platform::file_blocks;
    const sf::Handle handle = sf::Open(path);
    ASSERT_NE(handle, sf::kNoHandle);
    // Two alignment units leave room for the read at buffer + 1, which would end one byte past a
    // single unit.
    auto* buffer = static_cast<unsigned char*>(sf::AllocateMediumBuffer(2 * sf::kMediumAlignment));
    ASSERT_NE(buffer, nullptr);
    EXPECT_THROW(blocks::ReadAligned(handle, buffer + 1, sf::kMediumAlignment), FileError);
    EXPECT_THROW(blocks::ReadAligned(handle, buffer, 1000), FileError);
    EXPECT_EQ(blocks::ReadAligned(handle, buffer, sf::kMediumAlignment), sf::kMediumAlignment);
    sf::FreeMediumBuffer(buffer);
    sf::Close(handle);
}

// Follows the position through the ten bytes: reading 3 leaves it at 3, MoveBy(4) at 7, MoveBy(-2)
// at 5, and a read of 8 then gets the remaining 5.
TEST(FileLayerTest, ReadsWithPositionLengthAndMoves) {
    testing_support::TempFolder folder;
    WriteBytes(folder.Path() / "data.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.OpenForReading(folder.Prefix() + L"data.bin"));
    EXPECT_EQ(file.Length(), 10u);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "012");
    file.MoveBy(4);
    EXPECT_EQ(file.Position(), 7u);
    file.MoveBy(-2);
    EXPECT_EQ(file.Read(buffer, 8), 5u) << "fewer at the end";
    EXPECT_EQ(std::string(buffer, 5), "56789");
    EXPECT_EQ(file.Read(buffer, 8), 0u);
    file.MoveBy(100);
    EXPECT_GE(file.Position(), file.Length()) << "moving past the end is allowed";

    // The position is at most 110 here, so 1000 back would lie before the start, which is refused,
    // unlike a move past the end.
    EXPECT_EQ(CauseOf([](File& f) { f.MoveBy(-1000); }, file), FileErrorCause::BadSeek);
    file.Close();
    // A second Close must be harmless, while a read from the closed file throws rather than
    // returning 0, which would look like the end of the file.
    file.Close();
    EXPECT_EQ(CauseOf(
                  [](File& f) {
                      char b;
                      f.Read(&b, 1);
                  },
                  file),
              FileErrorCause::InvalidFile);
}

TEST(FileLayerTest, GatheredWritesAllReachTheFile) {
    testing_support::TempFolder folder;
    const std::string bytes = PatternBytes(100 * 1000);
    const testing_support::HeldFolder held(folder.Prefix());
    File file;
    ASSERT_TRUE(file.CreateForWriting(held, L"out.bin"));
    // 200 writes of 500 bytes; the length has to be a multiple of 500, or the last write would
    // read past the string's end.
    for (std::size_t at = 0; at < bytes.size(); at += 500) file.Write(bytes.data() + at, 500);
    // Position and Length must count bytes that may still be gathered in memory, as Flush has not
    // been called yet.
    EXPECT_EQ(file.Position(), bytes.size());
    EXPECT_EQ(file.Length(), bytes.size());
    file.Flush();
    file.Write("tail", 4);
    file.Close();
    const std::string written = ReadBytes(folder.Path() / "out.bin");
    EXPECT_EQ(written.size(), bytes.size() + 4);
    EXPECT_TRUE(written == bytes + "tail") << "Close writes what the flush left";
}

// Reads of any size, after what was read ahead or with nothing read ahead,
// give the file's bytes in order.
TEST(FileLayerTest, LargeReadsGiveEveryByteInOrder) {
    testing_support::TempFolder folder;
    const std::string bytes = PatternBytes(2 * kBlockBytes + 175 * 1000);
    WriteBytes(folder.Path() / "big.bin", bytes);
    // Nothing read yet, a few bytes that leave others read ahead, and exactly one block: from each
    // the large read has to go on without a gap or a repeat.
    for (const std::size_t first : {std::size_t{0}, std::size_t{7}, kBlockBytes}) {
        File file;
        ASSERT_TRUE(file.OpenForReading(folder.Prefix() + L"big.bin"));
        // Ten bytes more than the file holds, so the large read asks past the end and must return
        // just what is left.
        std::string back(bytes.size() + 10, '\0');
        ASSERT_EQ(file.Read(back.data(), first), first);
        EXPECT_EQ(file.Read(back.data() + first, back.size() - first), bytes.size() - first)
            << first;
        back.resize(bytes.size());
        EXPECT_TRUE(back == bytes) << first;
        EXPECT_EQ(file.Position(), bytes.size());
        EXPECT_EQ(file.Read(back.data(), 1), 0u);
    }
}

TEST(FileLayerTest, ReadsAsComparesTheNextBytes) {
    testing_support::TempFolder folder;
    const std::string bytes = PatternBytes(kBlockBytes + 44 * 1000);
    WriteBytes(folder.Path() / "data.bin", bytes);
    std::string changed = bytes;
    // Flips one bit 24000 bytes beyond the first block, so a comparison that stopped after one
    // block would miss it.
    changed[kBlockBytes + 24 * 1000] ^= 1;
    const struct {
        const char* what;
        std::size_t skipped;
        std::string expected;
        bool same;
    } cases[] = {
        {"the whole file", 0, bytes, true},
        {"after bytes read ahead", 7, bytes.substr(7), true},
        {"a byte changed in the second block", 0, changed, false},
        {"more than the file holds", 0, bytes + "x", false},
    };
    for (const auto& c : cases) {
        File file;
        ASSERT_TRUE(file.OpenForReading(folder.Prefix() + L"data.bin"));
        std::string skipped(c.skipped, '\0');
        ASSERT_EQ(file.Read(skipped.data(), c.skipped), c.skipped);
        // An expected text longer than the rest of the file is no match, even where all the file's
        // bytes agree.
        EXPECT_EQ(file.ReadsAs(c.expected.data(), c.expected.size()), c.same) << c.what;
    }
}

// Files opened one after the other share their blocks; two open at once must
// never share one.
TEST(FileLayerTest, FilesOpenTogetherKeepTheirBytesApart) {
    testing_support::TempFolder folder;
    // The second content is shorter and all one letter, so bytes left over from the first round
    // would show.
    const std::string contents[] = {PatternBytes(2 * kBlockBytes + 76 * 1000),
                                    std::string(kBlockBytes + 38 * 1000 + 7, 'z')};
    const testing_support::HeldFolder held(folder.Prefix());
    File source;
    File destination;
    for (const std::string& bytes : contents) {
        WriteBytes(folder.Path() / "in.bin", bytes);
        ASSERT_TRUE(source.OpenForReading(folder.Prefix() + L"in.bin"));
        ASSERT_TRUE(destination.CreateForWriting(held, L"out.bin"));
        // Small steps keep source and destination both partly through their blocks at once, so a
        // shared block would mix their bytes.
        char step[512];
        while (const std::size_t got = source.Read(step, sizeof step)) destination.Write(step, got);
        source.Close();
        destination.Close();
        EXPECT_TRUE(ReadBytes(folder.Path() / "out.bin") == bytes) << bytes.size();
    }
}

TEST(FileLayerTest, FullMediumIsDiskFull) {
    UT_MEDIUM_OR_SKIP(medium, "UT_MEDIUM_FULL");
    const testing_support::RemovedAtEnd cleanup(fs::path(medium) / "fill.bin");
    const testing_support::HeldFolder held(medium);
    File file;
    ASSERT_TRUE(file.CreateForWriting(held, L"fill.bin"));
    // A failed write surfaces at the write itself or, gathered, at the flush.
    const auto cause = CauseOf(
        [](File& f) {
            const std::string bytes = PatternBytes(512);
            // 400 writes of 512 bytes make 204800, so the medium must have less than that free.
            for (int i = 0; i < 400; ++i) f.Write(bytes.data(), bytes.size());
            f.Flush();
        },
        file);
    EXPECT_EQ(cause, FileErrorCause::DiskFull);
    // Pins the number itself, so the enumerators cannot be reordered freely.
    EXPECT_EQ(static_cast<int>(cause), 13);
    // After the failure the gathered bytes must be dropped; a Close that tried them again would
    // throw here.
    EXPECT_NO_THROW(file.Close()) << "nothing is left to write after the failure";
}

// Bytes from 0xA0 up keep their value, while 0x80 to 0x9F go through the Windows-1252 table: 0x80
// becomes U+20AC. The five bytes with no character there, such as 0x81, keep their value too. The
// string's length counts, not a terminator, so a zero in the middle survives.
TEST(FileLayerTest, WidensAnsiAsWindows1252) {
    const struct {
        std::string narrow;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"verup.inf", L"verup.inf"},
        {"\x80\x81\x8D\x8F\x90\x9D\x9F", L"\u20AC\u0081\u008D\u008F\u0090\u009D\u0178"},
        {"\x82\x8A\x99\x9C", L"\u201A\u0160\u2122\u0153"},
        {"\xA0\xE9\xFF", L"\u00A0\u00E9\u00FF"},
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::WidenAnsi(c.narrow), c.wide) << c.narrow;
}

}  // namespace
