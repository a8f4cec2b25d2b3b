// The copy job run by a real worker thread, its posts read from a real
// receiver (a message-only window on Windows) and checked as a sequence.
#include "copyjob/DelCopyThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "copyjob/CopyMessages.h"
#include "platform/Thread.h"
#include "support/PostTarget.h"
#include "support/SpecialFiles.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Drives.h"
#include "platform/posix/MountTable.h"
#include "support/MountNamespace.h"
#endif
#ifdef UT_FUSE_MEDIA
#include "support/posix/FuseMedia.h"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing_support::NameRecord;
using testing_support::PatternBytes;
using testing_support::Record;
using testing_support::WriteBytes;

struct Post {
    unsigned message;
    std::int32_t value;                // wParam as the receiver reads it: (int32_t)wParam
    std::optional<std::wstring> text;  // lParam's text; none for null

    bool operator==(const Post& other) const {
        return message == other.message && value == other.value && text == other.text;
    }
};

void PrintTo(const Post& post, std::ostream* out) {
    *out << (post.message == WM_COPY_DONE       ? "DONE "
             : post.message == WM_COPY_PROGRESS ? "PROGRESS "
                                                : "?")
         << post.value << " ";
    if (post.text)
        *out << '"' << fs::path(*post.text).string() << '"';
    else
        *out << "(no text)";
}

Post Progress(std::int32_t target, std::wstring name) {
    return {WM_COPY_PROGRESS, target, std::move(name)};
}
Post Done(CopyResult result, std::optional<std::wstring> text = std::nullopt) {
    return {WM_COPY_DONE, result, std::move(text)};
}

struct Received {
    testing_support::PostedMessage message;
    Clock::time_point at;
};

// Runs one job the way the progress dialog does, and returns what it posted
// but its byte counts; onPost sees each post as it arrives.
std::vector<Received> RunJob(
    CDelCopyThread& job, const std::wstring& root, const std::wstring& updateFolder,
    const std::function<void(const testing_support::PostedMessage&)>& onPost = {}) {
    testing_support::PostTarget target;
    EXPECT_TRUE(job.Start());
    EXPECT_TRUE(job.RequestRun(target.Handle(), root, updateFolder));

    std::vector<Received> received;
    testing_support::PostedMessage message;
    while (target.Next(message, 10000)) {
        if (onPost) onPost(message);
        // The byte count's posts come between the others; its own test reads them.
        if (message.message == WM_COPY_BYTES) continue;
        received.push_back({message, Clock::now()});
        if (message.message == WM_COPY_DONE) break;
    }
    EXPECT_TRUE(testing_support::WaitUntil([&] { return !job.m_bBusy; }, std::chrono::seconds(5),
                                           std::chrono::milliseconds(5)))
        << "the job is still busy after its WM_COPY_DONE";
    EXPECT_FALSE(target.Next(message, 100)) << "no post follows WM_COPY_DONE";
    job.Stop();
    return received;
}

// The posts as the dialog reads them, after the run: their texts must outlive it.
std::vector<Post> Decode(const std::vector<Received>& received) {
    std::vector<Post> posts;
    for (const auto& r : received) {
        const auto* text = reinterpret_cast<const wchar_t*>(r.message.lParam);
        const auto value = static_cast<std::int32_t>(r.message.wParam);
        if (r.message.message == WM_COPY_DONE) {
            EXPECT_EQ(r.message.wParam,
                      static_cast<platform::WParam>(static_cast<std::uint32_t>(value)))
                << "the result's 32 bits, zero-extended";
        }
        posts.push_back(
            {r.message.message, value, text ? std::optional<std::wstring>(text) : std::nullopt});
    }
    return posts;
}

std::set<std::string> FilesBelow(const fs::path& root) {
    std::set<std::string> files;
    // An empty drive root has no entries at all, which the iterator of the
    // Windows build reports as an error: that is an empty set here.
    std::error_code empty;
    for (fs::recursive_directory_iterator entry(root, empty), end; !empty && entry != end;
         entry.increment(empty))
        if (entry->is_regular_file())
            files.insert(entry->path().lexically_relative(root).generic_string());
    return files;
}

struct Folders {
    fs::path update;  // the update folder PROG
    fs::path drive;   // the destination drive's root, unless a medium stands in
};

// The update folder made, and the drive a removable one: natively the folder
// made a removable volume's root, under Wine the drive E: (a folder of
// scripts/window-drives.sh). Its root, or empty under Wine without E:.
std::wstring RemovableDriveFor(Folders& folders) {
    fs::create_directories(folders.update);
    fs::create_directories(folders.drive);
#ifdef _WIN32
    const char* driveE = std::getenv("UT_DRIVE_E_DIR");
    if (!driveE) return {};
    folders.drive = driveE;
    return L"E:\\";
#else
    return testing_support::RemovableRootOf(folders.drive);
#endif
}

void WriteManifest(const Folders& f, const std::string& manifest) {
    WriteBytes(f.update / "verup.inf", manifest);
}

void ThreeFiles(const Folders& f) {
    WriteManifest(f, NameRecord("a.bin") + NameRecord("b.bin") + NameRecord("sub\\c.bin"));
    WriteBytes(f.update / "a.bin", PatternBytes(700));
    WriteBytes(f.update / "b.bin", PatternBytes(1024));
    fs::create_directory(f.update / "sub");
    WriteBytes(f.update / "sub" / "c.bin", PatternBytes(5000));
}

struct JobCase {
    const char* what;
    void (*prepare)(const Folders&);
    std::vector<Post> posts;
    std::set<std::string> onDrive;
    const char* medium = nullptr;  // the environment variable of a real medium that is the drive
    bool driveMissing = false;
};

const JobCase kJobCases[] = {
    {"destination root missing",
     [](const Folders& f) { ThreeFiles(f); },
     {Done(CR_NO_MEDIA)},
     {},
     nullptr,
     true},
    {"manifest missing", [](const Folders&) {}, {Done(CR_INF_NOT_FOUND, L"verup.inf")}, {}},
    {"manifest empty",
     [](const Folders& f) { WriteManifest(f, ""); },
     {Done(CR_NO_FILES, L"verup.inf")},
     {}},
    {"other model after good records",
     [](const Folders& f) {
         ThreeFiles(f);
         WriteManifest(f, NameRecord("a.bin") + NameRecord("b.bin") + Record(8, 0x06420020));
     },
     {Done(CR_BAD_MODEL, L"verup.inf")},
     {}},
    {"bad record after good ones",
     [](const Folders& f) {
         ThreeFiles(f);
         WriteManifest(f, NameRecord("a.bin") + NameRecord("b.bin") + Record(8, 0x05420011));
     },
     {Done(CR_BAD_RECORD, L"verup.inf")},
     {}},
    // What the run can know before it changes the stick is checked in the
    // manifest's step: a run that cannot succeed ends there, naming the file.
    {"second file missing",
     [](const Folders& f) {
         WriteManifest(f, NameRecord("a.bin") + NameRecord("b.bin"));
         WriteBytes(f.update / "a.bin", PatternBytes(10));
     },
     {Progress(166, L"verup.inf"), Done(CR_SRC_OPEN, L"b.bin")},
     {}},
    {"folder part without the folder",
     [](const Folders& f) {
         ThreeFiles(f);
         WriteManifest(f, NameRecord("sub\\c.bin"));
     },
     {Progress(250, L"verup.inf"), Done(CR_DST_OPEN, L"sub\\c.bin")},
     {}},
    {"empty name",
     [](const Folders& f) { WriteManifest(f, NameRecord("")); },
     {Progress(250, L"verup.inf"), Done(CR_SRC_OPEN, L"")},
     {}},
    // The manifest listed among its files (a glob over PROG gives that):
    // refused as a whole before anything is copied, whatever the case, so
    // the commit mark never lands before a later file fails.
    {"manifest listing itself",
     [](const Folders& f) {
         WriteManifest(f, NameRecord("a.bin") + NameRecord("VERUP.INF") + NameRecord("b.bin"));
         WriteBytes(f.update / "a.bin", PatternBytes(10));
     },
     {Done(CR_BAD_RECORD, L"verup.inf")},
     {}},
    // Windows would read it from PROG\a.bin and make "a.bin." on the stick.
    {"name ending in a dot",
     [](const Folders& f) {
         WriteManifest(f, NameRecord("a.bin."));
         WriteBytes(f.update / "a.bin", PatternBytes(10));
     },
     {Done(CR_BAD_RECORD, L"verup.inf")},
     {}},
    {"write-protected drive",
     [](const Folders& f) {
         ThreeFiles(f);
         WriteManifest(f, NameRecord("a.bin"));
     },
     {Progress(250, L"verup.inf"), Done(CR_DST_OPEN, L"verup.inf")},
     {},
     "UT_MEDIUM_READONLY"},
    {"update too big for the drive",
     [](const Folders& f) {
         WriteManifest(f, NameRecord("a.bin") + NameRecord("big.bin") + NameRecord("c.bin"));
         WriteBytes(f.update / "a.bin", PatternBytes(10));
         WriteBytes(f.update / "big.bin", PatternBytes(300 * 1024));
         WriteBytes(f.update / "c.bin", PatternBytes(10));
     },
     {Progress(125, L"verup.inf"), Done(CR_DISK_FULL, L"big.bin")},
     {},
     "UT_MEDIUM_FULL"},
    {"lying drive",
     [](const Folders& f) {
         WriteManifest(f, NameRecord("a.bin") + NameRecord("big.bin") + NameRecord("c.bin"));
         WriteBytes(f.update / "a.bin", PatternBytes(10));
         WriteBytes(f.update / "big.bin", PatternBytes(100 * 1024));
         WriteBytes(f.update / "c.bin", PatternBytes(10));
     },
     {Progress(125, L"verup.inf"), Progress(250, L"a.bin"), Progress(375, L"big.bin"),
      Progress(500, L"c.bin"), Done(CR_IO_ERROR, L"big.bin")},
     {"a.bin", "big.bin", "c.bin"},
     "UT_MEDIUM_LYING"},
    // Each file reads back right just after it is written, but the second
    // wraps around onto the start of the 64 KiB stick: the read-back of the
    // whole update finds the manifest's copy overwritten.
    {"wrapping drive",
     [](const Folders& f) {
         WriteManifest(f, NameRecord("a.bin") + NameRecord("b.bin"));
         WriteBytes(f.update / "a.bin", PatternBytes(40 * 1024));
         WriteBytes(f.update / "b.bin", PatternBytes(40 * 1024 + 1));
     },
     {Progress(166, L"verup.inf"), Progress(333, L"a.bin"), Progress(500, L"b.bin"),
      Done(CR_IO_ERROR, L"verup.inf")},
     {"a.bin", "b.bin"},
     "UT_MEDIUM_WRAPPING"},
#ifndef _WIN32
    // Too small as well: it is the write protection that stops the copy
    // (Wine tells no volume read-only, so there it is the size).
    {"write-protected drive too small for the update",
     [](const Folders& f) {
         WriteManifest(f, NameRecord("big.bin"));
         WriteBytes(f.update / "big.bin", PatternBytes(2 << 20));
     },
     {Progress(250, L"verup.inf"), Done(CR_DST_OPEN, L"verup.inf")},
     {},
     "UT_MEDIUM_READONLY"},
#endif
    // Room for bytes but no free file entry (a full FAT root folder, an
    // ext4 without free inodes): a full drive, and nothing changed on it.
    {"drive without a free file entry",
     [](const Folders& f) {
         WriteManifest(f, NameRecord("a.bin"));
         WriteBytes(f.update / "a.bin", PatternBytes(10));
     },
     {Progress(250, L"verup.inf"), Done(CR_DISK_FULL, L"verup.inf")},
     {},
     "UT_MEDIUM_NO_ENTRIES"},
#ifndef _WIN32
    // The kernel's cache keeps what was written, the medium other bytes: the
    // read-back must come from the medium.
    {"drive whose cache hides what it holds",
     [](const Folders& f) {
         WriteManifest(f, NameRecord("a.bin"));
         WriteBytes(f.update / "a.bin", PatternBytes(10000));
     },
     {Progress(250, L"verup.inf"), Progress(500, L"a.bin"), Done(CR_IO_ERROR, L"verup.inf")},
     {"a.bin"},
     "UT_MEDIUM_CACHED_LIE"},
#endif
    // One file of the folder listed under two names that are one on a FAT
    // stick (what a folder that tells no case apart gives, as on Windows).
    {"one file listed in two cases",
     [](const Folders& f) {
         WriteManifest(f, NameRecord("a.bin") + NameRecord("A.BIN"));
         WriteBytes(f.update / "a.bin", PatternBytes(700));
#ifndef _WIN32
         fs::create_hard_link(f.update / "a.bin", f.update / "A.BIN");
#endif
     },
     {Progress(166, L"verup.inf"), Progress(333, L"a.bin"), Progress(500, L"A.BIN"),
      Progress(500, L"A.BIN"), Done(CR_OK)},
#ifdef _WIN32
     {"verup.inf", "a.bin"}},
#else
     {"verup.inf", "a.bin", "A.BIN"}},
#endif
    {"three files",
     [](const Folders& f) {
         ThreeFiles(f);
         fs::create_directory(f.drive / "sub");
     },
     {Progress(125, L"verup.inf"), Progress(250, L"a.bin"), Progress(375, L"b.bin"),
      Progress(500, L"sub\\c.bin"), Progress(500, L"sub\\c.bin"), Done(CR_OK)},
     {"verup.inf", "a.bin", "b.bin", "sub/c.bin"}},
};

void PrintTo(const JobCase& c, std::ostream* out) { *out << c.what; }

class CopyJobTest : public testing::TestWithParam<JobCase> {};

// Removes what a run left on a shared test medium.
class EmptiedAtEnd {
public:
    explicit EmptiedAtEnd(fs::path root) : root_(std::move(root)) {}
    ~EmptiedAtEnd() {
        if (!root_.empty()) testing_support::EmptyFolder(root_);
    }

private:
    fs::path root_;
};

TEST_P(CopyJobTest, PostsTheRunAsASequence) {
    const JobCase& c = GetParam();
    SCOPED_TRACE(c.what);
    testing_support::TempFolder temp;
    Folders folders{temp.Path() / "PROG", temp.Path() / "drive"};
    fs::create_directory(folders.update);
    fs::create_directory(folders.drive);
    if (c.medium) {
        UT_MEDIUM_OR_SKIP(medium, c.medium);
        folders.drive = fs::path(medium);
    }
    std::wstring root = testing_support::RemovableRootOf(folders.drive);
    if (c.driveMissing) root = testing_support::FolderText(temp.Path() / "absent");
    const EmptiedAtEnd cleanup(c.medium ? folders.drive : fs::path());
    c.prepare(folders);

    CDelCopyThread job;
    const auto received = RunJob(job, root, testing_support::FolderText(folders.update));
    EXPECT_EQ(Decode(received), c.posts);
    EXPECT_EQ(FilesBelow(folders.drive), c.onDrive);
}

INSTANTIATE_TEST_SUITE_P(Runs, CopyJobTest, testing::ValuesIn(kJobCases),
                         [](const testing::TestParamInfo<JobCase>& info) {
                             return testing_support::TestNameOf(info.param.what);
                         });

TEST(CopyJobRunTest, SuccessCopiesEveryByteAndPausesBeforeDone) {
    testing_support::TempFolder temp;
    const Folders folders{temp.Path() / "PROG", temp.Path() / "drive"};
    fs::create_directories(folders.update);
    fs::create_directories(folders.drive / "sub");
    ThreeFiles(folders);

    CDelCopyThread job;
    const std::wstring root = testing_support::RemovableRootOf(folders.drive);
    const auto received = RunJob(job, root, testing_support::FolderText(folders.update));
    ASSERT_EQ(received.size(), 6u);
    EXPECT_GE(received[5].at - received[4].at, std::chrono::milliseconds(950));
    for (const char* name : {"verup.inf", "a.bin", "b.bin", "sub/c.bin"})
        EXPECT_TRUE(testing_support::ReadBytes(folders.drive / name) ==
                    testing_support::ReadBytes(folders.update / name))
            << name;

    // While a run is requested, neither another request nor the setters change anything.
    job.m_bBusy = true;
    EXPECT_FALSE(job.RequestRun(nullptr, L"Y:\\", L"Y:\\PROG\\"));
    job.SetDestRoot(L"X:\\");
    job.SetUpdateFolder(L"X:\\PROG\\");
    job.SetTargetWindow(nullptr);
    EXPECT_EQ(job.m_strDestRoot, root) << "setters ignored while busy";
    EXPECT_EQ(job.m_strUpdateFolder, testing_support::FolderText(folders.update));
    EXPECT_NE(job.m_hWndTarget, nullptr);
    job.m_bBusy = false;
}

// The byte count: every file's copy, then every file's read-back, then the
// eject, each reported as it begins; the count goes up only, reaches the
// update's size in both phases, and is reported a few times a second, not
// per block.
TEST(CopyJobRunTest, TheRunReportsItsBytesByFileAndPhase) {
    testing_support::TempFolder temp;
    const Folders folders{temp.Path() / "PROG", temp.Path() / "drive"};
    fs::create_directories(folders.update);
    fs::create_directories(folders.drive / "sub");
    ThreeFiles(folders);
    WriteBytes(folders.update / "b.bin", PatternBytes(24 << 20));
    const std::uint64_t total =
        fs::file_size(folders.update / "verup.inf") + 700 + (24 << 20) + 5000;

    struct Report {
        CopyPhase phase;
        int slot;
        std::uint64_t written, readBack;
    };
    std::vector<Report> reports;
    CDelCopyThread job;
    const auto start = Clock::now();
    const auto posts = Decode(
        RunJob(job, testing_support::RemovableRootOf(folders.drive),
               testing_support::FolderText(folders.update),
               [&](const testing_support::PostedMessage& message) {
                   if (message.message != WM_COPY_BYTES) return;
                   const auto* count = reinterpret_cast<const CopyByteCount*>(message.lParam);
                   ASSERT_EQ(count, &job.m_bytes);
                   reports.push_back({PhaseOfBytes(message.wParam), SlotOfBytes(message.wParam),
                                      count->written, count->readBack});
               }));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_EQ(posts.back(), Done(CR_OK));
    EXPECT_FALSE(job.m_bStopped);
    EXPECT_EQ(job.m_bytes.total, total);
    EXPECT_EQ(job.m_bytes.written, total);
    EXPECT_EQ(job.m_bytes.readBack, total);
    EXPECT_EQ(job.m_bytes.filesWritten, 4);

    std::vector<std::pair<CopyPhase, int>> steps;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        if (steps.empty() || steps.back() != std::make_pair(reports[i].phase, reports[i].slot))
            steps.emplace_back(reports[i].phase, reports[i].slot);
        if (i > 0) {
            EXPECT_GE(reports[i].written, reports[i - 1].written) << "report " << i;
            EXPECT_GE(reports[i].readBack, reports[i - 1].readBack) << "report " << i;
        }
    }
    const std::vector<std::pair<CopyPhase, int>> expected{
        {CopyPhase::Writing, 0},     {CopyPhase::Writing, 1},     {CopyPhase::Writing, 2},
        {CopyPhase::Writing, 3},     {CopyPhase::ReadingBack, 0}, {CopyPhase::ReadingBack, 1},
        {CopyPhase::ReadingBack, 2}, {CopyPhase::ReadingBack, 3}, {CopyPhase::Ejecting, 0}};
    EXPECT_EQ(steps, expected);
    EXPECT_LE(reports.size(),
              expected.size() + 2 + static_cast<std::size_t>(seconds * 1000 / kByteReportMs))
        << "at most one report per kByteReportMs between the steps";
}

// A stop asked while a file is written or read back ends the run there, as a
// failed run: the stick keeps no verup.inf (neither the earlier one nor this
// run's under its temporary name), and the job tells that it was stopped.
TEST(CopyJobRunTest, AStopEndsTheRunAtTheNextBlockWithoutAManifest) {
    for (const CopyPhase phase : {CopyPhase::Writing, CopyPhase::ReadingBack}) {
        SCOPED_TRACE(phase == CopyPhase::Writing ? "writing" : "reading back");
        testing_support::TempFolder temp;
        const Folders folders{temp.Path() / "PROG", temp.Path() / "drive"};
        fs::create_directories(folders.update);
        fs::create_directories(folders.drive / "sub");
        ThreeFiles(folders);
        WriteBytes(folders.update / "b.bin", PatternBytes(64 << 20));
        WriteBytes(folders.drive / "verup.inf", "an earlier update's manifest");

        CDelCopyThread job;
        const auto posts = Decode(RunJob(job, testing_support::RemovableRootOf(folders.drive),
                                         testing_support::FolderText(folders.update),
                                         [&](const testing_support::PostedMessage& message) {
                                             if (message.message == WM_COPY_BYTES &&
                                                 PhaseOfBytes(message.wParam) == phase &&
                                                 SlotOfBytes(message.wParam) == 2)
                                                 job.m_bStop = true;
                                         }));
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(posts.back(), Done(CR_IO_ERROR, L"b.bin"));
        EXPECT_TRUE(job.m_bStopped);
        EXPECT_LT(phase == CopyPhase::Writing ? job.m_bytes.written : job.m_bytes.readBack,
                  std::uint64_t{64} << 20)
            << "stopped inside the file";
        const std::set<std::string> left = FilesBelow(folders.drive);
        EXPECT_EQ(left.count("verup.inf"), 0u);
        EXPECT_EQ(std::count_if(left.begin(), left.end(),
                                [](const std::string& name) {
                                    return name.find(".TMP") != std::string::npos;
                                }),
                  0)
            << "no manifest under its temporary name";
    }
}

// What a stick may hold under the names of the update: links that lead off
// it and a FIFO. None of them is followed, written, emptied or removed, the
// run fails naming the file, at once, and the files outside stay as they were.
TEST(CopyJobRunTest, LinksAndSpecialFilesOnTheDriveAreNeverFollowed) {
    const struct {
        const char* what;
        const char* listed;  // the file of the update that meets it
        void (*plant)(const fs::path& drive, const fs::path& outside);
        const char* failed;  // the name posted with the failure
    } cases[] = {
        {"a link to a file outside", "a.bin",
         [](const fs::path& drive, const fs::path& outside) {
             testing_support::MakeSymbolicLink(outside / "profile", drive / "a.bin");
         },
         "a.bin"},
        {"a dangling link", "a.bin",
         [](const fs::path& drive, const fs::path& outside) {
             testing_support::MakeSymbolicLink(outside / "new.bin", drive / "a.bin");
         },
         "a.bin"},
        {"a linked folder part", "sub\\a.bin",
         [](const fs::path& drive, const fs::path& outside) {
             testing_support::MakeSymbolicLink(outside, drive / "sub");
         },
         "sub\\a.bin"},
        {"the manifest's name a link", "a.bin",
         [](const fs::path& drive, const fs::path& outside) {
             testing_support::MakeSymbolicLink(outside / "profile", drive / "verup.inf");
         },
         "verup.inf"},
        {"a FIFO", "a.bin",
         [](const fs::path& drive, const fs::path&) { testing_support::MakeFifo(drive / "a.bin"); },
         "a.bin"},
    };
    // Wine tells a link that leads off a drive by the drive its target lies
    // on, so there the links lie on a drive letter of their own (E:, a folder
    // of scripts/window-drives.sh); natively on a folder.
#ifdef _WIN32
    const char* driveE = std::getenv("UT_DRIVE_E_DIR");
    UT_SKIP_UNLESS(driveE, "UT_DRIVE_E_DIR is not set: no drive E: (scripts/window-drives.sh)");
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder temp;
        Folders folders{temp.Path() / "PROG", temp.Path() / "drive"};
#ifdef _WIN32
        folders.drive = driveE;
#endif
        const EmptiedAtEnd cleanup(folders.drive);
        const fs::path outside = temp.Path() / "outside";
        fs::create_directories(folders.update / "sub");
        fs::create_directories(folders.drive);
#ifdef _WIN32
        const std::wstring root = L"E:\\";
#else
        const std::wstring root = testing_support::RemovableRootOf(folders.drive);
#endif
        fs::create_directories(outside);
        WriteBytes(outside / "profile", "the user's own");
        std::string source(c.listed);
        std::replace(source.begin(), source.end(), '\\', '/');
        WriteManifest(folders, NameRecord(c.listed));
        WriteBytes(folders.update / fs::path(source), PatternBytes(2000));
        c.plant(folders.drive, outside);
        // The stick held an earlier update: a run that meets the link or FIFO
        // keeps that update's mark, as it can tell before its first change.
        const bool earlierUpdate = std::string(c.failed) != "verup.inf";
        if (earlierUpdate) WriteBytes(folders.drive / "verup.inf", "the earlier update");

        CDelCopyThread job;
        const auto posts = Decode(RunJob(job, root, testing_support::FolderText(folders.update)));
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(posts.back(), Done(CR_DST_OPEN, fs::path(c.failed).wstring()));
        if (earlierUpdate) {
            EXPECT_EQ(testing_support::ReadBytes(folders.drive / "verup.inf"),
                      "the earlier update");
        }
        EXPECT_EQ(testing_support::ReadBytes(outside / "profile"), "the user's own");
        std::set<std::string> outsideFiles;
        for (const auto& entry : fs::directory_iterator(outside))
            outsideFiles.insert(entry.path().filename().string());
        EXPECT_EQ(outsideFiles, std::set<std::string>{"profile"}) << "nothing made outside";
        for (const char* planted : {"a.bin", "sub", "verup.inf"})
            testing_support::RemoveEntry(folders.drive / planted);
    }
}

// Every file below a folder with its bytes.
std::map<std::string, std::string> ContentsBelow(const fs::path& root) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : FilesBelow(root))
        contents[name] = testing_support::ReadBytes(root / name);
    return contents;
}

// A stick that holds a complete update, and a run that cannot succeed: its
// update folder lacks a file, holds a folder in a file's place, or its update
// is too big for the stick (a 64 KiB one). The run fails in the manifest's
// step naming the file, and the stick's update stays exactly as it was.
TEST(CopyJobRunTest, ARunThatCannotSucceedLeavesAGoodStickAsItWas) {
    const struct {
        const char* what;
        void (*breakFolder)(const fs::path& update);
        Post done;
    } cases[] = {
        {"a listed file missing", [](const fs::path& update) { fs::remove(update / "b.bin"); },
         Done(CR_SRC_OPEN, L"b.bin")},
        {"a folder in a file's place",
         [](const fs::path& update) {
             fs::remove(update / "b.bin");
             fs::create_directory(update / "b.bin");
         },
         Done(CR_SRC_OPEN, L"b.bin")},
        {"too big for the stick",
         [](const fs::path& update) { WriteBytes(update / "b.bin", PatternBytes(300 * 1024)); },
         Done(CR_DISK_FULL, L"b.bin")},
#ifndef _WIN32
        // Two files of the folder whose names a FAT stick takes for one: the
        // later would replace the earlier there. A manifest the run cannot
        // take. (A Windows program cannot make the two: it opens a.bin for
        // A.BIN.)
        {"two files one name on a FAT stick",
         [](const fs::path& update) {
             WriteBytes(update / "verup.inf", NameRecord("a.bin") + NameRecord("A.BIN"));
             WriteBytes(update / "A.BIN", PatternBytes(20 * 1024 + 1));
         },
         Done(CR_BAD_RECORD, L"verup.inf")},
#endif
    };
    UT_MEDIUM_OR_SKIP(medium, "UT_MEDIUM_FULL");
    const fs::path drive(medium);
    const std::wstring root = testing_support::RemovableRootOf(drive);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EmptiedAtEnd cleanup(drive);
        testing_support::TempFolder temp;
        const Folders folders{temp.Path() / "PROG", drive};
        fs::create_directories(folders.update);
        WriteManifest(folders, NameRecord("a.bin") + NameRecord("b.bin"));
        WriteBytes(folders.update / "a.bin", PatternBytes(10 * 1024));
        WriteBytes(folders.update / "b.bin", PatternBytes(20 * 1024));
        CDelCopyThread good;
        ASSERT_EQ(Decode(RunJob(good, root, testing_support::FolderText(folders.update))).back(),
                  Done(CR_OK));
        const auto before = ContentsBelow(drive);

        c.breakFolder(folders.update);
        CDelCopyThread failing;
        EXPECT_EQ(Decode(RunJob(failing, root, testing_support::FolderText(folders.update))),
                  (std::vector<Post>{Progress(166, L"verup.inf"), c.done}));
        EXPECT_TRUE(ContentsBelow(drive) == before) << "the stick as it was, byte for byte";
    }
}

#ifndef _WIN32
constexpr uid_t kNormalUser = 65534;  // nobody
constexpr gid_t kNormalGroup = 65534;

// The posts of a job run by a normal user, as a person runs the program: in a
// child process that gives up root's rights first. True when they are
// expected; what came instead is printed.
bool PostsAsNormalUser(const std::wstring& root, const fs::path& update,
                       const std::vector<Post>& expected) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNormalGroup) != 0 ||
            ::setuid(kNormalUser) != 0)
            ::_exit(2);
        CDelCopyThread job;
        const auto posts = Decode(RunJob(job, root, testing_support::FolderText(update)));
        if (posts != expected)
            for (const Post& post : posts) {
                PrintTo(post, &std::cerr);
                std::cerr << "\n";
            }
        ::_exit(posts == expected ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A file's lock held by another process, as another tool writing it holds it.
class LockHeldElsewhere {
public:
    explicit LockHeldElsewhere(const fs::path& file) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        holder_ = ::fork();
        if (holder_ == 0) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::write(ready[1], "L", 1) == 1)
                for (;;) ::pause();
            ::_exit(1);
        }
        ::close(ready[1]);
        char answer = 0;
        locked_ = holder_ > 0 && ::read(ready[0], &answer, 1) == 1;
        ::close(ready[0]);
    }
    ~LockHeldElsewhere() {
        if (holder_ <= 0) return;
        ::kill(holder_, SIGKILL);
        ::waitpid(holder_, nullptr, 0);
    }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;
    bool Locked() const { return locked_; }

private:
    pid_t holder_ = -1;
    bool locked_ = false;
};
#endif

#ifdef _WIN32
constexpr char kReadOnlyAttribute[] = "the read-only attribute";

// Whether this user may write the file all the same: opened for writing, not
// emptied, and closed at once.
bool WritableAllTheSame(const fs::path& file) {
    const int fd = ::_wopen(file.c_str(), _O_WRONLY | _O_BINARY);
    if (fd < 0) return false;
    ::_close(fd);
    return true;
}
#endif

// A stick that holds a complete update, and an update file on it that the
// run may not write: a file its user may not write (mode 0444, as a file
// with the read-only attribute shows on a FAT stick under Linux), one whose
// lock another process holds, or, on Windows, one another program holds
// open without sharing and one with the read-only attribute. The write would
// fail once the earlier update had lost its mark; the check finds it first,
// names the file, and the stick stays exactly as it was, the user's settings
// on it included.
TEST(CopyJobRunTest, AFileTheRunMayNotWriteIsFoundBeforeTheFirstChange) {
    // What stands in the run's way while the returned object lives.
    using Hold = std::shared_ptr<void> (*)(const fs::path& file);
    const struct {
        const char* what;
        Hold hold;
    } cases[] = {
#ifdef _WIN32
        {"held open without sharing",
         [](const fs::path& file) -> std::shared_ptr<void> {
             const int fd = ::_wsopen(file.c_str(), _O_RDWR | _O_BINARY, _SH_DENYRW);
             EXPECT_GE(fd, 0);
             return {nullptr, [fd](void*) { ::_close(fd); }};
         }},
        {kReadOnlyAttribute,
         [](const fs::path& file) -> std::shared_ptr<void> {
             fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
             return {nullptr, [file](void*) {
                         fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
                     }};
         }},
#else
        {"mode 0444 for a normal user",
         [](const fs::path& file) -> std::shared_ptr<void> {
             fs::permissions(
                 file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return {nullptr, [file](void*) {
                         fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
                     }};
         }},
        {"locked by another process",
         [](const fs::path& file) -> std::shared_ptr<void> {
             auto lock = std::make_shared<LockHeldElsewhere>(file);
             EXPECT_TRUE(lock->Locked());
             return lock;
         }},
#endif
    };
    testing_support::TempFolder temp;
    Folders folders{temp.Path() / "PROG", temp.Path() / "drive"};
    const std::wstring root = RemovableDriveFor(folders);
    UT_SKIP_UNLESS(!root.empty(),
                   "UT_DRIVE_E_DIR is not set: no drive E: (scripts/window-drives.sh)");
    const EmptiedAtEnd cleanup(folders.drive);
    WriteManifest(folders, NameRecord("a.bin") + NameRecord("b.bin"));
    WriteBytes(folders.update / "a.bin", PatternBytes(3000));
    WriteBytes(folders.update / "b.bin", PatternBytes(5000));
    CDelCopyThread good;
    ASSERT_EQ(Decode(RunJob(good, root, testing_support::FolderText(folders.update))).back(),
              Done(CR_OK));
    WriteBytes(folders.drive / "user.ini", "the user's own");
#ifndef _WIN32
    // The stick is the normal user's, as a desktop mounts a FAT stick.
    for (const fs::path& entry :
         {folders.drive, folders.drive / "verup.inf", folders.drive / "a.bin",
          folders.drive / "b.bin", folders.drive / "user.ini"})
        ASSERT_EQ(::chown(entry.c_str(), kNormalUser, kNormalGroup), 0) << entry;
#endif
    const std::vector<Post> expected{Progress(166, L"verup.inf"), Done(CR_DST_OPEN, L"a.bin")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = ContentsBelow(folders.drive);
        {
            const std::shared_ptr<void> held = c.hold(folders.drive / "a.bin");
            const fs::perms modeSet = fs::status(folders.drive / "a.bin").permissions();
#ifdef _WIN32
            if (std::string(c.what) == kReadOnlyAttribute &&
                WritableAllTheSame(folders.drive / "a.bin")) {
                // Wine run as root writes such a file, so the write refuses
                // nothing that the check could find first: the case runs in
                // a prefix of a normal user (tests/copyjob/wine-normal-user.sh).
                if (std::getenv("UT_REQUIRE_READONLY_ATTRIBUTE"))
                    ADD_FAILURE() << "the read-only attribute refuses no write here";
                continue;
            }
            CDelCopyThread job;
            EXPECT_EQ(Decode(RunJob(job, root, testing_support::FolderText(folders.update))),
                      expected);
#else
            EXPECT_TRUE(PostsAsNormalUser(root, folders.update, expected));
#endif
            EXPECT_EQ(fs::status(folders.drive / "a.bin").permissions(), modeSet)
                << "the file's mode as the user set it";
        }
        EXPECT_TRUE(ContentsBelow(folders.drive) == before) << "the stick as it was, byte for byte";
    }
}

// Two copies of the program on one drive, the second started from a broken
// folder (a file of its update is missing): once while the first is at its
// large last file, and once after the first has committed its update. The
// failed run changes nothing of the first's; the drive holds the first's
// whole update under its verup.inf, and nothing else.
TEST(CopyJobRunTest, ASecondRunFromABrokenFolderLeavesTheFirstRunsUpdateWhole) {
    testing_support::TempFolder temp;
    const Folders first{temp.Path() / "PROG", temp.Path() / "drive"};
    const Folders second{temp.Path() / "PROG2", first.drive};
    for (const Folders& f : {first, second}) fs::create_directories(f.update);
    fs::create_directories(first.drive);
    // Files of their own, so that neither meets a file the other holds open
    // (files are opened without sharing), and the second's fails at once.
    WriteManifest(first, NameRecord("a.bin") + NameRecord("last.bin"));
    WriteManifest(second, NameRecord("b.bin") + NameRecord("missing.bin"));
    WriteBytes(first.update / "a.bin", PatternBytes(10));
    WriteBytes(second.update / "b.bin", PatternBytes(10));
    WriteBytes(first.update / "last.bin", PatternBytes(16 << 20));
    const std::wstring root = testing_support::RemovableRootOf(first.drive);
    const auto runSecond = [&] {
        CDelCopyThread secondJob;
        return Decode(RunJob(secondJob, root, testing_support::FolderText(second.update)));
    };
    const auto firstUpdateIsWhole = [&] {
        EXPECT_EQ(FilesBelow(first.drive),
                  (std::set<std::string>{"verup.inf", "a.bin", "last.bin"}));
        for (const char* name : {"verup.inf", "a.bin", "last.bin"})
            EXPECT_TRUE(testing_support::ReadBytes(first.drive / name) ==
                        testing_support::ReadBytes(first.update / name))
                << name;
    };

    std::vector<Post> secondPosts;
    CDelCopyThread firstJob;
    const auto firstPosts =
        Decode(RunJob(firstJob, root, testing_support::FolderText(first.update),
                      [&](const testing_support::PostedMessage& message) {
                          const auto* name = reinterpret_cast<const wchar_t*>(message.lParam);
                          if (message.message == WM_COPY_PROGRESS && name &&
                              name == std::wstring(L"last.bin") && secondPosts.empty())
                              secondPosts = runSecond();
                      }));
    ASSERT_FALSE(secondPosts.empty());
    EXPECT_EQ(secondPosts.back(), Done(CR_SRC_OPEN, L"missing.bin"));
    ASSERT_FALSE(firstPosts.empty());
    EXPECT_EQ(firstPosts.back(), Done(CR_OK));
    firstUpdateIsWhole();

    EXPECT_EQ(runSecond().back(), Done(CR_SRC_OPEN, L"missing.bin")) << "after the first";
    firstUpdateIsWhole();
}

// Hard links on the stick: a user's file linked to an old update file, and
// two update files linked to each other. Each update file is made afresh, the
// run completes, and the user's file keeps its bytes.
TEST(CopyJobRunTest, HardLinksOnTheStickKeepTheirOtherNamesBytes) {
    const struct {
        const char* what;
        const char* linkedName;  // linked to the stick's old a.bin
        std::set<std::string> onDrive;
    } cases[] = {
        {"a user's file linked to an update file",
         "user.txt",
         {"verup.inf", "a.bin", "b.bin", "user.txt"}},
        {"two update files linked together", "b.bin", {"verup.inf", "a.bin", "b.bin"}},
    };
    testing_support::TempFolder temp;
    Folders folders{temp.Path() / "PROG", temp.Path() / "drive"};
    const std::wstring root = RemovableDriveFor(folders);
    UT_SKIP_UNLESS(!root.empty(),
                   "UT_DRIVE_E_DIR is not set: no drive E: (scripts/window-drives.sh)");
    WriteManifest(folders, NameRecord("a.bin") + NameRecord("b.bin"));
    WriteBytes(folders.update / "a.bin", PatternBytes(3000));
    WriteBytes(folders.update / "b.bin", PatternBytes(5000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EmptiedAtEnd cleanup(folders.drive);
        WriteBytes(folders.drive / "a.bin", "the old update file");
        fs::create_hard_link(folders.drive / "a.bin", folders.drive / c.linkedName);

        CDelCopyThread job;
        const auto posts = Decode(RunJob(job, root, testing_support::FolderText(folders.update)));
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(posts.back(), Done(CR_OK));
        EXPECT_EQ(FilesBelow(folders.drive), c.onDrive);
        for (const char* name : {"verup.inf", "a.bin", "b.bin"})
            EXPECT_TRUE(testing_support::ReadBytes(folders.drive / name) ==
                        testing_support::ReadBytes(folders.update / name))
                << name;
        if (c.onDrive.count("user.txt")) {
            EXPECT_EQ(testing_support::ReadBytes(folders.drive / "user.txt"),
                      "the old update file");
        }
    }
}

// The drive's medium goes as the last file's step begins and a bare folder
// stands at its root: natively a tmpfs of the test's own is lazily unmounted,
// and its mount-point folder is left on the system disk while the job's held
// root still takes every write; under Wine drive E:'s folder is moved away
// and an empty one made in its place. However far the job got, the run fails
// naming the last file, and nothing lands in the bare folder.
TEST(CopyJobRunTest, DriveGoneDuringTheLastFileFails) {
    constexpr std::size_t kLastBytes = 64 << 20;
    testing_support::TempFolder temp;
    Folders folders{temp.Path() / "PROG", temp.Path() / "drive"};
    fs::create_directories(folders.update);
    fs::create_directories(folders.drive);
    WriteManifest(folders, NameRecord("a.bin") + NameRecord("last.bin"));
    WriteBytes(folders.update / "a.bin", PatternBytes(10));
    WriteBytes(folders.update / "last.bin", PatternBytes(kLastBytes));
#ifdef _WIN32
    const char* driveE = std::getenv("UT_DRIVE_E_DIR");
    UT_SKIP_UNLESS(driveE, "UT_DRIVE_E_DIR is not set: no drive E: (scripts/window-drives.sh)");
    folders.drive = driveE;
    const fs::path away = folders.drive.string() + ".away";
    const std::wstring root = L"E:\\";
    const auto takeOut = [&] {
        fs::rename(folders.drive, away);
        fs::create_directory(folders.drive);
    };
    const auto putBack = [&] {
        std::error_code ignored;
        if (!fs::exists(away)) return;
        fs::remove_all(folders.drive, ignored);
        fs::rename(away, folders.drive);
        testing_support::EmptyFolder(folders.drive);
    };
#else
    folders.drive = testing_support::NewMediaFolder();
    ASSERT_FALSE(folders.drive.empty());
    ASSERT_EQ(::mount("ut-vanishing", folders.drive.c_str(), "tmpfs", 0, "size=256m"), 0)
        << std::strerror(errno);
    const std::wstring root = testing_support::FolderText(folders.drive);
    const auto takeOut = [&] { ::umount2(folders.drive.c_str(), MNT_DETACH); };
    const auto putBack = takeOut;
#endif

    CDelCopyThread job;
    const auto posts = Decode(RunJob(
        job, root, testing_support::FolderText(folders.update),
        [&](const testing_support::PostedMessage& message) {
            const auto* name = reinterpret_cast<const wchar_t*>(message.lParam);
            if (message.message == WM_COPY_PROGRESS && name && name == std::wstring(L"last.bin"))
                takeOut();
        }));
    const std::set<std::string> inBareFolder = FilesBelow(folders.drive);
    putBack();
    ASSERT_FALSE(posts.empty());
#ifdef _WIN32
    // Wine refuses to make a file in a held folder that has moved: taken out
    // just after the job's check, the last file cannot be made at all.
    EXPECT_TRUE(posts.back() == Done(CR_IO_ERROR, L"last.bin") ||
                posts.back() == Done(CR_DST_OPEN, L"last.bin"))
        << testing::PrintToString(posts.back());
#else
    EXPECT_EQ(posts.back(), Done(CR_IO_ERROR, L"last.bin"));
#endif
    EXPECT_EQ(inBareFolder, std::set<std::string>{}) << "the bare folder stays empty";
}

#ifdef UT_FUSE_MEDIA
// The drive's tmpfs lazily unmounted while the job waits for the source of
// the second file to open: the moment between two files is certain. The run
// fails naming the second file or the third, the first the job makes after
// the drive went, and nothing lands in the bare mount-point folder.
TEST(CopyJobRunTest, DriveGoneBetweenTwoFilesFails) {
    testing_support::TempFolder temp;
    // The namespace first: the slow medium is then mounted in it alone.
    const fs::path drive = testing_support::NewMediaFolder();
    ASSERT_FALSE(drive.empty());
    const testing_support::SlowSourceFolder slow(temp.Path() / "PROG", "b.bin", 500);
    UT_SKIP_UNLESS(slow.Mounted(), "no slow test medium; that needs root");
    const Folders folders{slow.Path(), drive};
    WriteManifest(folders, NameRecord("a.bin") + NameRecord("b.bin") + NameRecord("c.bin"));
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        WriteBytes(folders.update / name, PatternBytes(1000));
    ASSERT_EQ(::mount("ut-vanishing", folders.drive.c_str(), "tmpfs", 0, "size=16m"), 0)
        << std::strerror(errno);

    CDelCopyThread job;
    const auto posts = Decode(RunJob(
        job, testing_support::FolderText(folders.drive),
        testing_support::FolderText(folders.update),
        [&](const testing_support::PostedMessage& message) {
            const auto* name = reinterpret_cast<const wchar_t*>(message.lParam);
            if (message.message == WM_COPY_PROGRESS && name && name == std::wstring(L"b.bin"))
                ::umount2(folders.drive.c_str(), MNT_DETACH);
        }));
    ::umount2(folders.drive.c_str(), MNT_DETACH);
    ASSERT_FALSE(posts.empty());
    EXPECT_TRUE(posts.back() == Done(CR_IO_ERROR, L"b.bin") ||
                posts.back() == Done(CR_IO_ERROR, L"c.bin"))
        << testing::PrintToString(posts.back());
    EXPECT_EQ(FilesBelow(folders.drive), std::set<std::string>{}) << "the bare folder stays empty";
}
#endif

#ifdef UT_FUSE_MEDIA
// A stick served from user space over a block device (fuseblk, as ntfs-3g
// serves NTFS), whose bytes go bad behind the device's own cache once they
// are flushed: the read-back drops that cache as well (root), so the run
// fails naming the first file read back, and no verup.inf is put in place.
TEST(CopyJobRunTest, TheReadBackSeesPastABlockDevicesCache) {
    testing_support::TempFolder temp;
    const fs::path drive = testing_support::NewMediaFolder();
    ASSERT_FALSE(drive.empty());
    const testing_support::BlockDeviceStick stick(drive, temp.Path() / "stick.img", 4 << 20);
    UT_SKIP_UNLESS(stick.Mounted(), "no block-device test medium; that needs root");
    const Folders folders{temp.Path() / "PROG", drive};
    fs::create_directories(folders.update);
    WriteManifest(folders, NameRecord("a.bin"));
    WriteBytes(folders.update / "a.bin", PatternBytes(10000));

    CDelCopyThread job;
    const auto posts = Decode(RunJob(job, testing_support::FolderText(drive),
                                     testing_support::FolderText(folders.update)));
    EXPECT_EQ(posts, (std::vector<Post>{Progress(250, L"verup.inf"), Progress(500, L"a.bin"),
                                        Done(CR_IO_ERROR, L"verup.inf")}));
    EXPECT_EQ(FilesBelow(drive), std::set<std::string>{"a.bin"});
}
#endif

// What the journal medium was asked so far, a line each; the names of this
// run's manifest copies made alike (VU.TMP).
std::vector<std::string> JournalLines(const fs::path& journal) {
    std::istringstream lines(testing_support::ReadBytes(journal));
    std::vector<std::string> asked;
    for (std::string line; std::getline(lines, line);)
        asked.push_back(std::regex_replace(line, std::regex("VU[0-9A-F]{6}\\.TMP"), "VU.TMP"));
    return asked;
}

// What a run over an earlier update asks of the stick, in order: the removal
// of the earlier verup.inf flushed before the manifest's copy is made (which
// may take the clusters the removal freed), each file flushed with its folder
// before the next is made, and the rename flushed before the run posts that
// it is done (the completed box), whatever the eject answers. A medium may
// keep any part of what it took between two flushes, so each flush guards a
// cut.
TEST(CopyJobRunTest, EachStepReachesTheStickBeforeTheNextBegins) {
    UT_MEDIUM_OR_SKIP(medium, "UT_MEDIUM_JOURNAL");
    const char* journal = std::getenv("UT_MEDIUM_JOURNAL_LOG");
    ASSERT_TRUE(journal && *journal) << "UT_MEDIUM_JOURNAL_LOG names the medium's journal";
    testing_support::TempFolder temp;
    const Folders folders{temp.Path() / "PROG", fs::path(medium)};
    const EmptiedAtEnd cleanup(folders.drive);
    fs::create_directories(folders.update / "sub");
    fs::create_directories(folders.drive / "sub");
    WriteManifest(folders, NameRecord("a.bin") + NameRecord("sub\\b.bin"));
    WriteBytes(folders.update / "a.bin", PatternBytes(5000));
    WriteBytes(folders.update / "sub" / "b.bin", PatternBytes(300));
    WriteBytes(folders.drive / "verup.inf", "the earlier update");
    const std::size_t before = JournalLines(journal).size();

    CDelCopyThread job;
    std::vector<std::string> asked;
    const auto posts = Decode(RunJob(job, testing_support::RemovableRootOf(folders.drive),
                                     testing_support::FolderText(folders.update),
                                     [&](const testing_support::PostedMessage& message) {
                                         if (message.message == WM_COPY_DONE)
                                             asked = JournalLines(journal);
                                     }));
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back(), Done(CR_OK));
    ASSERT_GE(asked.size(), before);
    asked.erase(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(asked, (std::vector<std::string>{"unlink /verup.inf", "fsyncdir /",                //
                                               "create /VU.TMP", "fsync /VU.TMP", "fsyncdir /",  //
                                               "create /a.bin", "fsync /a.bin", "fsyncdir /",    //
                                               "create /sub/b.bin", "fsync /sub/b.bin",
                                               "fsyncdir /sub",  //
                                               "rename /VU.TMP /verup.inf", "fsyncdir /"}));
}

// A stick that holds an earlier update and cannot flush a folder (the
// unflushable medium): the removal of the earlier verup.inf never reaches the
// medium, so nothing of the new update may be written. The run fails in the
// manifest's step, and the earlier update's files and the user's own stay as
// they were.
TEST(CopyJobRunTest, AFolderFlushTheStickRefusesFailsTheRunBeforeAnyWrite) {
    UT_MEDIUM_OR_SKIP(medium, "UT_MEDIUM_UNFLUSHABLE");
    testing_support::TempFolder temp;
    const Folders folders{temp.Path() / "PROG", fs::path(medium)};
    const EmptiedAtEnd cleanup(folders.drive);
    fs::create_directories(folders.update);
    WriteManifest(folders, NameRecord("a.bin"));
    WriteBytes(folders.update / "a.bin", PatternBytes(5000));
    WriteBytes(folders.drive / "a.bin", "the earlier update file");
    WriteBytes(folders.drive / "user.txt", "the user's own");
    WriteBytes(folders.drive / "verup.inf", "the earlier update");

    CDelCopyThread job;
    const auto posts = Decode(RunJob(job, testing_support::RemovableRootOf(folders.drive),
                                     testing_support::FolderText(folders.update)));
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back(), Done(CR_IO_ERROR, L"verup.inf"));
    EXPECT_EQ(ContentsBelow(folders.drive),
              (std::map<std::string, std::string>{{"a.bin", "the earlier update file"},
                                                  {"user.txt", "the user's own"}}));
}

#ifdef UT_FUSE_MEDIA
// A stick whose file system takes no direct reads (FUSE without direct I/O on
// older kernels, modelled by the test medium's refusal): the read-back reads
// it through the page cache, the copy's pages dropped first, so a stick that
// holds what it took passes and one whose cache hides other bytes fails
// naming the first file read back.
TEST(CopyJobRunTest, TheReadBackSeesTheMediumWhereItTakesNoDirectReads) {
    const struct {
        const char* what;
        unsigned long long keptBytes;  // as written; all others read back as other bytes
        CopyResult result;
    } cases[] = {{"holding what it took", 1 << 20, CR_OK},
                 {"its cache hiding other bytes", 0, CR_IO_ERROR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder temp;
        const fs::path drive = testing_support::NewMediaFolder();
        ASSERT_FALSE(drive.empty());
        const pid_t server = testing_support::StartFuseMedium(
            drive, {"--kernel-cache", "--no-direct-reads"}, c.keptBytes);
        ASSERT_NE(server, 0);
        const Folders folders{temp.Path() / "PROG", drive};
        fs::create_directories(folders.update);
        WriteManifest(folders, NameRecord("a.bin"));
        WriteBytes(folders.update / "a.bin", PatternBytes(10000));

        CDelCopyThread job;
        const auto posts = Decode(RunJob(job, testing_support::FolderText(drive),
                                         testing_support::FolderText(folders.update)));
        ASSERT_FALSE(posts.empty());
        if (c.result == CR_OK) {
            EXPECT_EQ(posts.back(), Done(CR_OK));
        } else {
            EXPECT_EQ(posts.back(), Done(c.result, L"verup.inf"));
            EXPECT_EQ(FilesBelow(drive), std::set<std::string>{"a.bin"});
        }
        // Detached first: the job's eject unmounts a stick it completed.
        ::umount2(drive.c_str(), MNT_DETACH);
        testing_support::KillFuseServer(server);
    }
}
#endif

#ifndef _WIN32
// A stick pulled between the Copy command's finding it ready and the start
// of the run leaves its bare mount-point folder on the system disk, where a
// link may then stand as well: the run takes no root there.
TEST(CopyJobRunTest, AStickPulledAfterItWasFoundReadyIsNoDestination) {
    const struct {
        const char* what;
        bool linkInItsPlace;
    } cases[] = {{"its bare mount-point folder", false},
                 {"a link to another folder in its place", true}};
    const std::string error = testing_support::EnterPrivateMediaNamespace();
    UT_SKIP_UNLESS(error.empty(), error << "; that needs root");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder temp;
        Folders folders{temp.Path() / "PROG", "/media/ut-pulled"};
        const fs::path elsewhere = temp.Path() / "elsewhere";
        fs::create_directories(folders.update);
        fs::create_directories(folders.drive);
        fs::create_directories(elsewhere);
        WriteManifest(folders, NameRecord("a.bin"));
        WriteBytes(folders.update / "a.bin", PatternBytes(10));
        ASSERT_EQ(::mount("ut-pulled", folders.drive.c_str(), "tmpfs", 0, "size=1m"), 0)
            << std::strerror(errno);
        const std::wstring root = testing_support::FolderText(folders.drive);
        ASSERT_TRUE(platform::DriveReady(root));
        ASSERT_EQ(::umount(folders.drive.c_str()), 0) << std::strerror(errno);
        if (c.linkInItsPlace) {
            fs::remove(folders.drive);
            testing_support::MakeSymbolicLink(elsewhere, folders.drive);
        }

        CDelCopyThread job;
        const auto posts = Decode(RunJob(job, root, testing_support::FolderText(folders.update)));
        const std::set<std::string> inFolder = FilesBelow(folders.drive);
        const std::set<std::string> inElsewhere = FilesBelow(elsewhere);
        testing_support::RemoveEntry(folders.drive);
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(posts.back(), Done(CR_NO_MEDIA));
        EXPECT_EQ(inFolder, std::set<std::string>{}) << "nothing at the stick's path";
        EXPECT_EQ(inElsewhere, std::set<std::string>{}) << "nothing elsewhere";
    }
}

// Whether anything is mounted at the folder now.
bool MountedAt(const fs::path& folder) {
    const auto table = platform::posix::ReadMountTable();
    return std::any_of(table.begin(), table.end(),
                       [&](const auto& m) { return m.target == folder.string(); });
}

// Once the update is committed the run lets go of the stick and ejects it
// before it reports CR_OK; here there is no system bus, so root unmounts it
// itself and anyone else is told there is no way. A handle that the run kept
// open on the stick would make the unmount fail as busy.
TEST(CopyJobEjectTest, TheStickIsEjectedOnceNothingHoldsIt) {
    using platform::EjectAnswer;
    const std::string error = testing_support::EnterPrivateMediaNamespace();
    UT_SKIP_UNLESS(error.empty(), error << "; that needs root");
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/run/ut-no-system-bus", 1);
    const struct {
        const char* what;
        bool blockDevice;  // an ext4 image on a loop device, else a memory file system
        bool fileHeldOpen;
        bool asOtherUser;
        EjectAnswer answer;
    } cases[] = {
        {"a stick that nothing holds", true, false, false, EjectAnswer::Ejected},
        {"a file held open on the stick", true, true, false, EjectAnswer::InUse},
        {"a user who is not root", true, false, true, EjectAnswer::NoWay},
        {"no block device", false, false, false, EjectAnswer::NoWay},
    };
    const fs::path image = "/media/ut-eject.ext4";
    const fs::path stick = "/media/ut-eject";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempFolder temp;
        fs::permissions(temp.Path(), fs::perms::all);
        const Folders folders{temp.Path() / "PROG", stick};
        fs::create_directories(folders.update);
        ThreeFiles(folders);
        fs::create_directories(stick);
        const std::string mount =
            c.blockDevice
                ? "truncate -s 8M " + image.string() + " && mkfs.ext4 -q -F " + image.string() +
                      " && mount -o loop " + image.string() + " " + stick.string()
                : "mount -t tmpfs -o size=1m ut-eject " + stick.string();
        ASSERT_EQ(std::system((mount + " >/dev/null 2>&1").c_str()), 0) << mount;
        fs::create_directory(stick / "sub");
        fs::permissions(stick, fs::perms::all);
        fs::permissions(stick / "sub", fs::perms::all);
        const int held = c.fileHeldOpen ? ::open((stick / "mine.txt").c_str(),
                                                 O_WRONLY | O_CREAT | O_CLOEXEC, 0644)
                                        : -1;

        CDelCopyThread job;
        if (c.asOtherUser) {
            ASSERT_EQ(::seteuid(65534), 0) << std::strerror(errno);
        }
        const auto posts = Decode(RunJob(job, testing_support::FolderText(stick),
                                         testing_support::FolderText(folders.update)));
        const bool rootAgain = !c.asOtherUser || ::seteuid(0) == 0;
        ASSERT_TRUE(rootAgain) << std::strerror(errno);
        if (held >= 0) ::close(held);
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(posts.back(), Done(CR_OK));
        EXPECT_EQ(job.m_ejectAnswer, c.answer);
        EXPECT_EQ(MountedAt(stick), c.answer != EjectAnswer::Ejected) << "the mount table";

        // The update is whole on the stick, read from a fresh mount where it went.
        if (!MountedAt(stick)) {
            const std::string again = "mount -o loop " + image.string() + " " + stick.string();
            ASSERT_EQ(std::system(again.c_str()), 0) << again;
        }
        for (const char* name : {"verup.inf", "a.bin", "b.bin", "sub/c.bin"})
            EXPECT_TRUE(testing_support::ReadBytes(stick / name) ==
                        testing_support::ReadBytes(folders.update / name))
                << name;
        ASSERT_EQ(::umount2(stick.c_str(), 0), 0) << std::strerror(errno);
        fs::remove(image);
    }
}
#endif

}  // namespace
