// A power cut at any moment of a real copy run: the copy job writes a new
// update over an old one on a stick whose device records every write and
// flush; then the stick is rebuilt as the device may have kept it at every
// point of that record (crash/StickStates.h), mounted as a user's machine
// would mount it, and judged. Every state must hold no verup.inf, or the old
// one with every old file whole, or the new one with every new file whole;
// and the user's own file as it was. The state of the medium when the job
// reports its end must hold the whole new update. Root: real mounts in a
// private mount namespace.
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <unordered_set>

#include "copyjob/CopyMessages.h"
#include "copyjob/DelCopyThread.h"
#include "crash/StickStates.h"
#include "support/PostTarget.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"
#include "support/posix/FuseMedia.h"
#include "support/posix/RecordedStick.h"

namespace {

namespace fs = std::filesystem;
using testing_support::NameRecord;
using testing_support::PatternBytes;
using testing_support::StickFileSystem;

// 16 MiB: ext4 makes 1 KiB blocks in two groups, the second with a backup
// of the superblock.
constexpr std::uint64_t kStickBytes = 16 << 20;
constexpr const char* kUsersFile = "notes.txt";

using Files = std::map<std::string, std::string>;  // name on the stick: bytes

std::string Varied(std::size_t count, char salt) {
    std::string bytes = PatternBytes(count);
    for (char& byte : bytes) byte = static_cast<char>(byte ^ salt);
    return bytes;
}

// An update as it stands on a stick: verup.inf and the files it names.
struct Update {
    Files files;
    const std::string& Manifest() const { return files.at("verup.inf"); }
};

// The old update on the stick and the new one, naming a changed file of
// another size and another file.
Update OldUpdate() {
    return {{{"verup.inf", NameRecord("a.bin") + NameRecord("b.bin")},
             {"a.bin", Varied(3000, 1)},
             {"b.bin", Varied(9000, 2)}}};
}
Update NewUpdate() {
    return {{{"verup.inf", NameRecord("a.bin") + NameRecord("c.bin") + NameRecord("d.bin")},
             {"a.bin", Varied(6000, 3)},
             {"c.bin", Varied(20000, 4)},
             {"d.bin", Varied(700, 5)}}};
}
const std::string& UsersBytes() {
    static const std::string bytes = Varied(1500, 6);
    return bytes;
}

void WriteFiles(const fs::path& folder, const Files& files) {
    for (const auto& [name, bytes] : files) testing_support::WriteBytes(folder / name, bytes);
}

// A file's bytes, or none when the name is free.
std::optional<std::string> BytesAt(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) return std::nullopt;
    return testing_support::ReadBytes(file);
}

enum class Holds { NoMark, OldUpdate, NewUpdate, Broken };

void PrintTo(Holds holds, std::ostream* out) {
    *out << (holds == Holds::NoMark      ? "no verup.inf"
             : holds == Holds::OldUpdate ? "the old update"
             : holds == Holds::NewUpdate ? "the new update"
                                         : "a broken stick");
}

struct Verdict {
    Holds holds = Holds::Broken;
    bool repaired = false;  // fsck had to repair the file system first
    std::string why;        // what is wrong, for a broken stick
};

// The update is whole on the mounted stick: every file of it, byte for byte.
std::string Missing(const fs::path& stick, const Update& update) {
    for (const auto& [name, bytes] : update.files)
        if (BytesAt(stick / name) != bytes) return name + " is not whole";
    return {};
}

Verdict JudgeMounted(const fs::path& stick) {
    Verdict verdict;
    if (BytesAt(stick / kUsersFile) != UsersBytes()) {
        verdict.why = std::string("the user's ") + kUsersFile + " changed";
        return verdict;
    }
    const std::optional<std::string> manifest = BytesAt(stick / "verup.inf");
    if (!manifest) {
        verdict.holds = Holds::NoMark;
        return verdict;
    }
    for (const auto& [update, holds] :
         {std::pair{OldUpdate(), Holds::OldUpdate}, std::pair{NewUpdate(), Holds::NewUpdate}}) {
        if (*manifest != update.Manifest()) continue;
        const std::string missing = Missing(stick, update);
        if (missing.empty())
            verdict.holds = holds;
        else
            verdict.why = missing + (holds == Holds::OldUpdate ? " beside the old verup.inf"
                                                               : " beside the new verup.inf");
        return verdict;
    }
    verdict.why =
        "verup.inf holds neither manifest (" + std::to_string(manifest->size()) + " bytes)" +
        (manifest->size() > 0 && *manifest == NewUpdate().Manifest().substr(0, manifest->size())
             ? ": the new manifest's first bytes"
             : "");
    return verdict;
}

// A command's exit status and what it printed.
std::pair<int, std::string> Output(const std::string& command) {
    std::string text;
    std::FILE* output = ::popen((command + " 2>&1").c_str(), "r");
    if (!output) return {-1, text};
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, output)) > 0;)
        text.append(buffer, got);
    const int status = ::pclose(output);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

// How many of e2fsck's answers repaired something. The free block and inode
// counts of the superblock and the group summaries are no damage: ext4 does
// not keep them on the medium as it goes, and counts them afresh at mount.
int Ext4Repairs(const std::string& report) {
    int repairs = 0;
    std::string problem;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() >= 5 && line.compare(line.size() - 5, 5, "? yes") == 0) {
            if (problem.find("count wrong") == std::string::npos) ++repairs;
        } else if (!line.empty()) {
            problem = line;
        }
    }
    return repairs;
}

// The ext4 image checked as a user's system would before it mounts it: the
// journal replayed, then a full check that repairs what it finds. A primary
// superblock torn by the cut is read from its first backup (block 8193 of a
// stick of 1 KiB blocks), as e2fsck then advises.
bool CheckExt4(const std::string& file, Verdict& verdict) {
    testing_support::ExitCodeOf("e2fsck -y -E journal_only " + file);
    auto [status, report] = Output("e2fsck -fy " + file);
    if (status >= 4) {
        verdict.repaired = true;
        std::tie(status, report) = Output("e2fsck -fy -b 8193 -B 1024 " + file);
    }
    verdict.repaired = verdict.repaired || Ext4Repairs(report) > 0;
    if (status >= 4) verdict.why = "e2fsck cannot repair it";
    return status < 4;
}

bool CheckExFat(const std::string& file, Verdict& verdict) {
    if (testing_support::ExitCodeOf("fsck.exfat -n " + file) == 0) return true;
    verdict.repaired = true;
    if (testing_support::ExitCodeOf("fsck.exfat -y " + file) <= 1) return true;
    verdict.why = "fsck.exfat cannot repair it";
    return false;
}

// Where rebuilt sticks are judged: an image file with a loop device over it
// and a folder to mount it at.
class JudgingBench {
public:
    // The loop device takes the size of its file when it is set up.
    JudgingBench(StickFileSystem fileSystem, const fs::path& work, const std::string& name,
                 std::uint64_t imageBytes)
        : fileSystem_(fileSystem),
          image_(work / (name + ".img")),
          mountPoint_(work / name),
          device_((testing_support::WriteBytes(image_, std::string(imageBytes, '\0')), image_)) {
        fs::create_directories(mountPoint_);
    }

    bool Ready() const { return !device_.Device().empty(); }

    // The rebuilt image written to the file behind the loop device, checked
    // (and repaired where needed) by the file system's own fsck, mounted
    // read-only and judged.
    Verdict Judge(const std::string& rebuilt) const {
        Verdict verdict;
        testing_support::WriteBytes(image_, rebuilt);
        const bool ext4 = fileSystem_ == StickFileSystem::Ext4;
        if (!(ext4 ? CheckExt4(image_.string(), verdict) : CheckExFat(image_.string(), verdict)))
            return verdict;
        const std::string mount = ext4 ? "mount -t ext4 -o ro,noload " : "mount.exfat-fuse -o ro ";
        if (!device_.Flush() || testing_support::ExitCodeOf(mount + device_.Device() + " " +
                                                            mountPoint_.string()) != 0) {
            verdict.why = "it does not mount";
            return verdict;
        }
        const Verdict judged = JudgeMounted(mountPoint_);
        verdict.holds = judged.holds;
        verdict.why = judged.why;
        if (::umount2(mountPoint_.c_str(), 0) != 0)
            ADD_FAILURE() << "umount " << mountPoint_.string() << ": " << std::strerror(errno);
        return verdict;
    }

private:
    StickFileSystem fileSystem_;
    fs::path image_;
    fs::path mountPoint_;
    testing_support::LoopDevice device_;
};

// A 64-bit FNV-1a hash of the bytes.
std::uint64_t Hash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037u;
    for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211u;
    return hash;
}

// What the pages that the record touches hold in the image: two rebuilt
// images that agree there are the same stick.
std::string TouchedPages(const std::string& image, const crash::Recording& recording) {
    static constexpr std::uint64_t kPage = 4096;
    std::set<std::uint64_t> pages;
    for (const crash::Unit& unit : recording.units) pages.insert(unit.offset / kPage);
    std::string touched;
    for (const std::uint64_t page : pages) touched += image.substr(page * kPage, kPage);
    return touched;
}

struct Figures {
    std::size_t states = 0;  // rebuilt
    std::size_t distinct = 0;
    std::size_t repaired = 0;
    std::map<Holds, std::size_t> holding;
    std::vector<std::string> broken;
};

// Every state rebuilt, and those that differ mounted and judged, one at a
// time: a mount helper started while another stick's file is open would keep
// that stick busy.
Figures JudgeStates(const JudgingBench& bench, const std::string& base,
                    const crash::Recording& recording,
                    const std::vector<crash::StickState>& states) {
    Figures figures;
    figures.states = states.size();
    std::unordered_set<std::uint64_t> seen;
    for (const crash::StickState& state : states) {
        const std::string rebuilt = crash::Rebuild(base, recording, state);
        if (!seen.insert(Hash(TouchedPages(rebuilt, recording))).second) continue;
        const Verdict verdict = bench.Judge(rebuilt);
        ++figures.distinct;
        figures.repaired += verdict.repaired ? 1 : 0;
        ++figures.holding[verdict.holds];
        if (verdict.holds == Holds::Broken)
            figures.broken.push_back(state.how + ": " + verdict.why +
                                     (verdict.repaired ? " (after fsck repaired it)" : ""));
    }
    return figures;
}

struct JobEnd {
    std::int32_t result = -1;
    std::optional<platform::EjectAnswer> eject;  // where the run shows it
};

// A way to run the copy job from the stick's update folder to the stick, in
// the work folder; atDone is called when the job reports its end.
using CopyRun = JobEnd (*)(const fs::path& stick, const fs::path& update, const fs::path& work,
                           const std::function<void()>& atDone);

// The copy job run in this process as the progress dialog runs it.
JobEnd RunCopyJob(const fs::path& stick, const fs::path& update, const fs::path&,
                  const std::function<void()>& atDone) {
    CDelCopyThread job;
    testing_support::PostTarget target;
    EXPECT_TRUE(job.Start());
    EXPECT_TRUE(job.RequestRun(target.Handle(), testing_support::FolderText(stick),
                               testing_support::FolderText(update)));
    JobEnd end;
    testing_support::PostedMessage message;
    while (target.Next(message, 20000)) {
        if (message.message != WM_COPY_DONE) continue;
        atDone();
        end.result = static_cast<std::int32_t>(message.wParam);
        break;
    }
    EXPECT_TRUE(testing_support::WaitUntil([&] { return !job.m_bBusy; }, std::chrono::seconds(5),
                                           std::chrono::milliseconds(5)));
    job.Stop();
    end.eject = job.m_ejectAnswer;
    return end;
}

// A memory file system mounted on a folder for the object's lifetime.
class MemoryFolder {
public:
    explicit MemoryFolder(fs::path folder) : folder_(std::move(folder)) {
        fs::create_directories(folder_);
        mounted_ = ::mount("ut-crash", folder_.c_str(), "tmpfs", 0, "size=256m") == 0;
        EXPECT_TRUE(mounted_) << "tmpfs on " << folder_.string() << ": " << std::strerror(errno);
    }
    ~MemoryFolder() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;

    bool Mounted() const { return mounted_; }

private:
    fs::path folder_;
    bool mounted_ = false;
};

// A view of the test run's Wine prefix whose changes stay in this mount
// namespace, served by a wineserver of the namespace: Wine's server opens the
// files its programs ask for, so it must see the stick's mount.
class PrivateWinePrefix {
public:
    PrivateWinePrefix(fs::path prefix, const fs::path& work)
        : prefix_(std::move(prefix)), changes_(work / "wine-changes") {
        fs::create_directories(changes_ / "upper");
        fs::create_directories(changes_ / "work");
        const std::string options = "lowerdir=" + prefix_.string() +
                                    ",upperdir=" + (changes_ / "upper").string() +
                                    ",workdir=" + (changes_ / "work").string();
        mounted_ = ::mount("ut-wine-prefix", prefix_.c_str(), "overlay", 0, options.c_str()) == 0;
        EXPECT_TRUE(mounted_) << "overlay on " << prefix_.string() << ": " << std::strerror(errno);
    }
    ~PrivateWinePrefix() {
        if (!mounted_) return;
        testing_support::ExitCodeOf("wineserver -k");
        ::umount2(prefix_.c_str(), MNT_DETACH);
    }
    PrivateWinePrefix(const PrivateWinePrefix&) = delete;
    PrivateWinePrefix& operator=(const PrivateWinePrefix&) = delete;

    bool Mounted() const { return mounted_; }
    // Makes the folder drive letter: of the prefix, in place of the folder
    // the test run's prefix may have there.
    bool MapDrive(char letter, const fs::path& folder) const {
        const fs::path drive = prefix_ / "dosdevices" / (std::string(1, letter) + ":");
        std::error_code error;
        fs::remove(drive, error);
        fs::create_directory_symlink(folder, drive, error);
        EXPECT_FALSE(error) << "drive " << letter << ": " << error.message();
        return !error;
    }

private:
    fs::path prefix_;
    fs::path changes_;
    bool mounted_ = false;
};

// A Linux path as Wine shows it: below Z:, with / as the separator, which
// Windows takes too.
std::string WinePath(const fs::path& path) { return "Z:" + path.string(); }

// The Windows build's copy job (UT_WINE_COPY_RUN) under Wine, the stick as its
// drive K:.
JobEnd RunCopyJobUnderWine(const fs::path& stick, const fs::path& update, const fs::path& work,
                           const std::function<void()>& atDone) {
    JobEnd end;
    const PrivateWinePrefix prefix(std::getenv("WINEPREFIX"), work);
    if (!prefix.Mounted() || !prefix.MapDrive('k', stick)) return end;
    const fs::path go = work / "go";
    const std::string command = std::string("wine '") + std::getenv("UT_WINE_COPY_RUN") +
                                "' 'K:\\' '" + WinePath(update) + "/' '" + WinePath(go) + "'";
    std::FILE* output = ::popen(command.c_str(), "r");
    if (!output) {
        ADD_FAILURE() << command;
        return end;
    }
    char line[256];
    while (std::fgets(line, sizeof line, output)) {
        int result = 0;
        if (std::sscanf(line, "done %d", &result) != 1) continue;
        atDone();
        end.result = result;
        testing_support::WriteBytes(go, "go");
    }
    EXPECT_EQ(::pclose(output), 0) << command;
    return end;
}

// The old update and the user's file put on a recorded stick, the new update
// copied over it by copyRun, and every state a cut can leave judged.
void CheckEveryCut(StickFileSystem fileSystem, CopyRun copyRun) {
    const std::string tools = fileSystem == StickFileSystem::Ext4
                                  ? "mkfs.ext4 e2fsck"
                                  : "mkfs.exfat fsck.exfat mount.exfat-fuse";
    UT_SKIP_UNLESS(testing_support::ExitCodeOf("for tool in " + tools +
                                               "; do command -v $tool || exit 1; done") == 0,
                   "one of " << tools << " is not installed");
    testing_support::TempFolder temp;
    const fs::path stickFolder = testing_support::NewMediaFolder();
    UT_SKIP_UNLESS(!stickFolder.empty(), "no private mount namespace; that needs root");
    // No system bus: root's job unmounts the stick itself, and here it
    // cannot, since the user's file is held open.
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/run/ut-no-system-bus", 1);
    const fs::path work = temp.Path() / "work";
    const MemoryFolder workInMemory(work);
    ASSERT_TRUE(workInMemory.Mounted());
    testing_support::RecordedStick stick(work, stickFolder, fileSystem, kStickBytes);
    ASSERT_TRUE(stick.Mounted());
    WriteFiles(stickFolder, OldUpdate().files);
    testing_support::WriteBytes(stickFolder / kUsersFile, UsersBytes());
    ASSERT_TRUE(stick.StartRecording());

    const fs::path update = temp.Path() / "PROG";
    fs::create_directories(update);
    WriteFiles(update, NewUpdate().files);
    std::ifstream usersFileHeld(stickFolder / kUsersFile);
    std::uintmax_t recordAtDone = 0;
    const JobEnd end =
        copyRun(stickFolder, update, work, [&] { recordAtDone = stick.RecordLength(); });
    usersFileHeld.close();
    EXPECT_EQ(end.result, CR_OK);
    if (end.eject) {
        EXPECT_EQ(*end.eject, platform::EjectAnswer::InUse) << "the held file keeps the stick in";
    }
    ASSERT_TRUE(stick.Unmount());

    const crash::Recording recording = crash::SplitIntoUnits(stick.Events());
    const std::string base = testing_support::ReadBytes(stick.Base());
    ASSERT_EQ(crash::Rebuild(base, recording, crash::PrefixState(recording.units.size(), "")),
              testing_support::ReadBytes(stick.Image()))
        << "the record with every write is the image the device holds";

    const JudgingBench bench(fileSystem, work, "judged", kStickBytes);
    ASSERT_TRUE(bench.Ready());
    Figures figures = JudgeStates(bench, base, recording, crash::CrashStates(recording, {}));
    std::cout << NameOf(fileSystem) << (copyRun == RunCopyJob ? "" : " under Wine") << ": "
              << recording.writes << " writes and " << recording.flushes << " flushes recorded ("
              << recording.units.size() << " page units in " << recording.intervalStart.size() - 1
              << " flush intervals); " << figures.states << " states rebuilt, " << figures.distinct
              << " distinct ones mounted and judged (" << figures.repaired
              << " repaired by fsck first): " << figures.holding[Holds::NoMark]
              << " without verup.inf, " << figures.holding[Holds::OldUpdate] << " the old update, "
              << figures.holding[Holds::NewUpdate] << " the new update, " << figures.broken.size()
              << " broken\n";
    for (std::size_t i = 0; i < figures.broken.size() && i < 10; ++i)
        ADD_FAILURE() << NameOf(fileSystem) << " stick after a cut at " << figures.broken[i];

    // When the job reports its end, what the medium has been told to keep is
    // the whole new update, though the stick could not be ejected.
    const std::size_t flushedAtDone = crash::FlushedUnits(stick.Events(recordAtDone));
    const Verdict atDone =
        bench.Judge(crash::Rebuild(base, recording, crash::PrefixState(flushedAtDone, "")));
    EXPECT_EQ(atDone.holds, Holds::NewUpdate)
        << "the medium when the job reported its end: " << atDone.why;
}

class CopyCrashTest : public testing::TestWithParam<StickFileSystem> {};

TEST_P(CopyCrashTest, EveryStateACutCanLeaveHoldsOneWholeUpdateOrNone) {
    CheckEveryCut(GetParam(), RunCopyJob);
}

TEST_P(CopyCrashTest, UnderWineEveryStateACutCanLeaveHoldsOneWholeUpdateOrNone) {
    UT_SKIP_UNLESS(std::getenv("UT_WINE_COPY_RUN") && std::getenv("WINEPREFIX"),
                   "UT_WINE_COPY_RUN or WINEPREFIX is not set: no Windows copy job to run");
    CheckEveryCut(GetParam(), RunCopyJobUnderWine);
}

INSTANTIATE_TEST_SUITE_P(Sticks, CopyCrashTest,
                         testing::Values(StickFileSystem::Ext4, StickFileSystem::ExFat),
                         [](const testing::TestParamInfo<StickFileSystem>& info) {
                             return std::string(info.param == StickFileSystem::Ext4 ? "Ext4"
                                                                                    : "ExFat");
                         });

}  // namespace

namespace testing_support {
void PrintTo(StickFileSystem fileSystem, std::ostream* out) { *out << NameOf(fileSystem); }
}  // namespace testing_support
