// verupcopy: writes the update onto one or several sticks at once, each by the
// copy job of the windowed program, from a terminal or a script.
//
//   verupcopy [--update FOLDER] [--no-eject] [--json] [--] TARGET...
//   verupcopy --list [--json]
//
// A target is the mount point of a removable volume (Linux) or a drive letter
// (Windows), taken only when the windowed program would list it. Progress
// goes to standard error: on a terminal one line per target redrawn in
// place, else one plain line per file and phase. Standard output holds the
// results only: one line per target in the user's language, or with --json
// one JSON object per target. The exit statuses are listed in kHelp.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "copyjob/CopyMessages.h"
#include "copyjob/DelCopyThread.h"
#include "i18n/LangString.h"
#include "i18n/Languages.h"
#include "i18n/TextNumbers.h"
#include "platform/Console.h"
#include "platform/Drives.h"
#include "platform/File.h"
#include "platform/MessageQueue.h"
#include "platform/ModulePath.h"
#include "platform/Utf8.h"
#include "tools/CommandLine.h"
#include "ui/CopyResultText.h"
#include "ui/DriveList.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// These numbers are also written out in the table in kHelp, and scripts depend on them, so the
// constants, ExitStatusOf and that table have to change together.
constexpr int kAllWritten = 0;
constexpr int kTargetRefused = 1;
constexpr int kUsageError = 2;
constexpr int kNoJob = 3;
// 128 plus 2, the number of SIGINT: the status a shell reports for a program ended by Ctrl-C.
constexpr int kInterrupted = 130;

constexpr const char* kShortOptions = ":h";  // ':' first: a missing value is told apart

constexpr const char* kUsage =
    "usage: verupcopy [--update FOLDER] [--no-eject] [--json] [--] TARGET...\n"
    "       verupcopy --list [--json]\n";

// Printed straight after kUsage, so its first line carries on the usage list and keeps the same
// indent.
constexpr const char* kHelp =
    "       verupcopy -h | --help | --version\n"
    "\n"
    "Writes the update in FOLDER (its verup.inf and the files it names) onto each\n"
    "TARGET at once, as the windowed program does: checked before the first change,\n"
    "read back from the medium, verup.inf put in place last, then ejected. A TARGET\n"
    "is the mount point of a removable volume (Linux) or a drive letter such as E:\n"
    "(Windows); one that the windowed program would not list is refused.\n"
    "\n"
    "  --update FOLDER  the update folder; PROG beside the program when not given\n"
    "  --no-eject       leave each stick mounted once its update is in place\n"
    "  --json           one JSON object per target on standard output\n"
    "  --list           list the removable drives (root, label, bytes) and end\n"
    "  -h, --help       show this help and end\n"
    "  --version        show the version and end\n"
    "\n"
    "Exit status: the first failure in target order, else 0.\n"
    "   0 every target written       12 verup.inf not found      17 a source cannot be opened\n"
    "   1 a target refused           13 a record's model code    18 a file cannot be created\n"
    "   2 a usage error              14 a record cannot be taken 19 no copy buffer\n"
    "   3 no copy job could start    15 no list                  20 an I/O error\n"
    "  10 the manifest names no file 16 the stick is full       130 stopped by Ctrl-C\n"
    "  11 the target cannot be reached\n";

// An empty updateFolder means that --update was not given. ParseArguments refuses an empty value
// so that this stays unambiguous.
struct Options {
    std::string updateFolder;
    std::vector<std::string> targets;
    bool eject = true;
    bool json = false;
};

enum class Action { Copy, List, ShowHelp, ShowVersion, UsageError };

// Prints the message with the usage and returns the action, so that ParseArguments can leave in
// one statement. Copy calls it for the printing alone and returns kUsageError itself.
Action UsageError(const std::string& message) {
    std::fprintf(stderr, "verupcopy: %s\n%sTry 'verupcopy --help' for more information.\n",
                 message.c_str(), kUsage);
    return Action::UsageError;
}

// Fills options and tells Run what to do. Help and version return as soon as they are met, so
// nothing after them is checked; rules that span several options wait until the loop has ended,
// which makes them independent of the order on the command line.
Action ParseArguments(std::vector<std::string> args, Options& options) {
    // Starts at 0x100, above any character value, so that no long option can be mistaken for 'h',
    // ':' or '?' in the switch.
    enum LongOnly : int { kUpdate = 0x100, kNoEject, kJson, kList, kVersion };
    static const option kLongOptions[] = {
        {"update", required_argument, nullptr, kUpdate},
        {"no-eject", no_argument, nullptr, kNoEject},
        {"json", no_argument, nullptr, kJson},
        {"list", no_argument, nullptr, kList},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, kVersion},
        {nullptr, no_argument, nullptr, 0},
    };
    std::string programName = "verupcopy";
    std::vector<char*> argv = command_line::Argv(programName, args);
    // The last entry of argv is the terminator and not an argument; it is left out here and again
    // where the targets are taken.
    const int argc = static_cast<int>(argv.size() - 1);

    bool list = false;
    opterr = 0;  // the messages below name the option the same way on every system
    for (int option;
         (option = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr)) != -1;) {
        switch (option) {
        case kUpdate:
            // A second --update is recognised by the folder already being set. This works because
            // an empty value ends the parse at once and can't pass for "not given yet".
            if (!options.updateFolder.empty()) return UsageError("more than one update folder");
            options.updateFolder = optarg;
            if (options.updateFolder.empty()) return UsageError("an empty update folder");
            break;
        case kNoEject: options.eject = false; break;
        case kJson: options.json = true; break;
        case kList: list = true; break;
        case 'h': return Action::ShowHelp;
        case kVersion: return Action::ShowVersion;
        case ':':
            // Only the exact word --update gets this message; anything else reported as ':' falls
            // through and is named as a wrong option.
            if (argv[optind - 1] == std::string("--update"))
                return UsageError("option --update needs a value");
            [[fallthrough]];
        default:
            return UsageError("unknown option '" +
                              command_line::WrongOption(argv.data(), kShortOptions) + "'");
        }
    }
    // After the loop optind is the index of the first word that is not an option, so the rest are
    // targets. They are copied into strings of their own and outlive argv.
    options.targets.assign(argv.begin() + optind, argv.end() - 1);
    if (list) {
        // eject is false here only when --no-eject was given, so this test also refuses that
        // option beside --list.
        if (!options.targets.empty() || !options.updateFolder.empty() || !options.eject)
            return UsageError("--list takes no target and no other option but --json");
        return Action::List;
    }
    if (options.targets.empty()) return UsageError("no target given");
    return Action::Copy;
}

std::string Utf8(const std::wstring& text) { return platform::utf8::FromWide(text); }

// Flushed line by line, so that a script reading through a pipe gets each result when it is
// written and not when a buffer fills.
void WriteOut(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void WriteError(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

std::string JsonString(const std::string& utf8) {
    std::string quoted = "\"";
    for (const char c : utf8) {
        // Where char is signed, a byte such as 0xC3 is negative and would count as below 0x20
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// What a target's lines begin with: "/media/a: ", and for a drive letter that
// already ends in a colon "E: ".
std::string Lead(const std::string& given) {
    return given + (!given.empty() && given.back() == ':' ? " " : ": ");
}

// The catalogue's texts hold line breaks for their boxes; a line holds none.
std::string OneLine(std::wstring text) {
    for (wchar_t& c : text)
        if (c == L'\n') c = L' ';
    return Utf8(text);
}

// The catalogue's language that the locale names, English for any other.
std::int32_t LangOffsetOfLocale() {
    // The two letters of each of kLangOffsets' languages, in its order.
    static const char* const kLanguageCodes[kLangCount] = {"en", "fr", "de", "es", "nl"};
    const std::string language = platform::UserLanguage();
    for (std::size_t i = 0; i < kLangCount; ++i)
        if (language == kLanguageCodes[i]) return kLangOffsets[i];
    // The first entry doubles as the fallback, so English has to stay first in both arrays.
    return kLangOffsets[0];
}

// Both --list and the check of the targets go through this function, so a root that --list shows
// is spelled just as Copy compares it.
std::vector<std::wstring> ListedRoots() {
    return ListedDriveRoots(platform::LogicalDriveMask(), platform::DriveRoot, platform::DriveType,
                            platform::DriveReady);
}

// One line per drive: root, label and size, parted by tabs or as a JSON object. With no drive
// listed it prints nothing and still returns 0.
int List(bool json) {
    for (const std::wstring& root : ListedRoots()) {
        const std::string text = Utf8(platform::RootText(root));
        const std::string label = Utf8(platform::VolumeName(root));
        const std::string bytes = std::to_string(platform::DriveBytes(root));
        WriteOut(json ? "{\"root\":" + JsonString(text) + ",\"label\":" + JsonString(label) +
                            ",\"bytes\":" + bytes + "}\n"
                      : text + "\t" + label + "\t" + bytes + "\n");
    }
    return kAllWritten;
}

// The root a target names, as the drive list names roots: E:\ for a drive
// letter (Windows), the mount point with a final '/' (Linux).
std::wstring RootOfTarget(const std::string& target) {
#ifdef _WIN32
    // The length is tested first, which keeps the indexes in range. "e:", "E:/" and "E:\" all give
    // E:\, while "E:folder" is no drive root and gives an empty one.
    const bool letter =
        (target.size() == 2 || (target.size() == 3 && (target[2] == '\\' || target[2] == '/'))) &&
        std::isalpha(static_cast<unsigned char>(target[0])) && target[1] == ':';
    // An empty root makes Copy refuse the target and keeps it out of the test for duplicates.
    if (!letter) return {};
    return {static_cast<wchar_t>(std::toupper(static_cast<unsigned char>(target[0]))), L':', L'\\'};
#else
    // With an error code given, fs::absolute reports a failure here instead of throwing, and the
    // target is refused.
    std::error_code error;
    // Normalised by its text alone, without following symbolic links. "/media/a", "/media/a//" and
    // "/media/x/../a" all end up as "/media/a/", the one spelling that can match the drive list
    // and reveal a target given twice.
    std::string path = fs::absolute(fs::path(target), error).lexically_normal().string();
    if (error) return {};
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The root directory is its own final slash; adding another would give "//".
    if (path != "/") path += '/';
    return platform::PathOfArgument(path);
#endif
}

// The folder with a separator at its end, so that file names can be appended directly. Without
// --update it is PROG beside the program, or empty when GetModuleDir fails.
std::wstring UpdateFolder(const std::string& given) {
    if (given.empty()) {
        std::wstring folder;
        return GetModuleDir(folder) ? folder + L"PROG\\" : std::wstring();
    }
    std::wstring folder = platform::PathOfArgument(given);
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder;
}

// These words appear in the progress lines, the result lines and the JSON "result" field, so a
// changed word breaks scripts that compare it. Any value without a case of its own reads as
// "io-error".
const char* ResultName(CopyResult result) {
    switch (result) {
    case CR_OK: return "ok";
    case CR_NO_FILES: return "no-files";
    case CR_NO_MEDIA: return "no-media";
    case CR_INF_NOT_FOUND: return "inf-not-found";
    case CR_BAD_MODEL: return "bad-model";
    case CR_BAD_RECORD: return "bad-record";
    case CR_NO_LIST: return "no-list";
    case CR_DISK_FULL: return "disk-full";
    case CR_SRC_OPEN: return "src-open";
    case CR_DST_OPEN: return "dst-open";
    case CR_NO_BUFFER: return "no-buffer";
    default: return "io-error";
    }
}

// The results between CR_NO_BUFFER and CR_NO_FILES run downwards while the statuses run upwards.
// The table in kHelp holds when CR_NO_FILES is 0, giving 10 - 0 = 10, and CR_NO_BUFFER is -9,
// giving 10 + 9 = 19. Renumbering the enum would therefore change the exit statuses. Any other
// failure gives 20.
int ExitStatusOf(CopyResult result) {
    if (result == CR_OK) return kAllWritten;
    if (result >= CR_NO_BUFFER && result <= CR_NO_FILES) return 10 - result;
    return 20;
}

// The switch has no default, so a compiler can warn when an enumerator is added without a word
// here; until then it would read as "no-way".
const char* EjectName(platform::EjectAnswer answer) {
    switch (answer) {
    case platform::EjectAnswer::Ejected: return "ejected";
    case platform::EjectAnswer::InUse: return "in-use";
    case platform::EjectAnswer::NotAllowed: return "not-allowed";
    case platform::EjectAnswer::NoWay: break;
    }
    return "no-way";
}

// ProgressLine pads this word to 12 columns, the length of "reading back"; a longer one would push
// the figures out of line.
const char* PhaseName(CopyPhase phase) {
    switch (phase) {
    case CopyPhase::Writing: return "writing";
    case CopyPhase::ReadingBack: return "reading back";
    case CopyPhase::Ejecting: break;
    }
    return "ejecting";
}

// Decimal megabytes, as drive makers count them: 1,500,000 bytes read "1.5 MB".
std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

// One target: its job, and what the job last told of it.
struct Target {
    std::string given;  // as on the command line
    // Empty when the target could not be turned into a root.
    std::wstring root;
    // A refused target never gets a job, so job stays null and must not be followed. Each function
    // that reads job has to rule this case out first.
    bool refused = false;
    std::unique_ptr<CDelCopyThread> job;
    // The address the job sends its messages to, by which TargetOf finds the target again.
    platform::WindowHandle handle = nullptr;
    Clock::time_point started;
    Clock::time_point ended;
    bool heard = false;  // a phase was reported
    CopyPhase phase = CopyPhase::Writing;
    // Index into the job's m_strFileList; it has no use while ejecting.
    int slot = 0;
    bool done = false;
    CopyResult result = CR_IO_ERROR;
    std::wstring file;  // the file a failure names
    // Taken over from the job when it ends. It outranks result in the lines and in the exit
    // status.
    bool stopped = false;

    // Runs on while the job works and stands still once done is set, so that the time in the final
    // line does not include waiting for other targets.
    double Seconds() const {
        return std::chrono::duration<double>((done ? ended : Clock::now()) - started).count();
    }
};

// Atomic because OnInterrupt may set it while the loop in Copy is reading it.
std::atomic<bool> interrupted{false};

// Does no more than raise the flag; the loop in Copy passes the request on to the jobs.
void OnInterrupt() { interrupted = true; }

// The progress line of a target on a terminal.
std::string ProgressLine(const Target& target) {
    std::string line = target.given;
    // The name fills exactly 20 bytes. Of a longer one the end is kept, as that is what tells
    // mount points apart: 25 bytes become "..." and the last 17.
    if (line.size() > 20) line = "..." + line.substr(line.size() - 17);
    line.resize(20, ' ');
    if (target.done)
        return line + "  " + ResultName(target.result) + (target.stopped ? " (stopped)" : "");
    // The job goes on counting while these are read, so the figures in one line may come from
    // slightly different moments.
    const CopyByteCount& bytes = target.job->m_bytes;
    const std::uint64_t total = bytes.total;
    const std::uint64_t moved = bytes.written + bytes.readBack;
    const std::uint64_t done =
        target.phase == CopyPhase::ReadingBack ? bytes.readBack.load() : bytes.written.load();
    const double seconds = target.Seconds();
    // Bytes written and bytes read back both count as moved, so this is the average speed over the
    // whole job so far. Before any time has passed it is 0, which avoids a division by zero.
    const double speed = seconds > 0 ? static_cast<double>(moved) / seconds : 0;
    char text[160];
    std::snprintf(text, sizeof text, "  %-12s %9s of %9s  %6.1f MB/s", PhaseName(target.phase),
                  Megabytes(done).c_str(), Megabytes(total).c_str(), speed / 1e6);
    line += text;
    // The whole work is 2 * total, as each byte is written and then read back. With a total of 100
    // MB, 100 MB written and 20 MB read back in 60 s, the speed is 2 MB/s and the remaining 80 MB
    // take 40 s: "0:40 left". Both sides are unsigned, so without the last test a count beyond the
    // double would wrap round to a huge remainder.
    if (speed > 0 && target.phase != CopyPhase::Ejecting && 2 * total >= moved) {
        const auto left = static_cast<long>(static_cast<double>(2 * total - moved) / speed);
        std::snprintf(text, sizeof text, "  %ld:%02ld left", left / 60, left % 60);
        line += text;
    }
    return line;
}

// A target's line of the end in the user's language.
std::string ResultLine(const Target& target, std::int32_t lang, bool eject) {
    // Must come before anything that touches job, which is null for a refused target.
    if (target.refused)
        return Lead(target.given) + "refused: " +
               OneLine(
                   FormatLangString(LoadLangString(lang, kNotReadyText),
                                    platform::RootText(platform::PathOfArgument(target.given)))) +
               "\n";
    const CopyByteCount& bytes = target.job->m_bytes;
    // Carries its own leading space, so that the text closes up when no file is named.
    const std::string file = target.file.empty() ? "" : " " + Utf8(target.file);
    std::string line = Lead(target.given);
    // Asked before result, because a stopped job also delivers a result code, which would
    // otherwise be shown as an ordinary outcome.
    if (target.stopped) {
        line += "stopped" + file + ": " + OneLine(LoadLangString(lang, kNotCompletedText));
    } else if (target.result == CR_OK) {
        line += "ok: " + (eject ? OneLine(CompletedText(lang, target.job->m_ejectAnswer))
                                : OneLine(LoadLangString(lang, kCompletedText)));
    } else {
        line += ResultName(target.result) + file + ": " +
                OneLine(FormatLangString(
                    LoadLangString(lang, CopyResultTextOf(target.result).textBase), target.file)) +
                " " + OneLine(LoadLangString(lang, kNotCompletedText));
    }
    // Added to failures too, so the user sees how far the copy got.
    return line + " (" + std::to_string(bytes.filesWritten) + " files, " +
           std::to_string(bytes.written) + " bytes, " + Seconds(target.Seconds()) + " s)\n";
}

std::string JsonLine(const Target& target, bool eject) {
    // As a person reads it: bytes that are not UTF-8 as U+FFFD, so the line stays UTF-8.
    const std::wstring text = platform::RootText(platform::PathOfArgument(target.given));
    std::string line = "{\"target\":" + JsonString(Utf8(text));
    // Has the same keys in the same order as the full line below, so a reader needs no special
    // case for a refused target.
    if (target.refused)
        return line +
               ",\"result\":\"refused\",\"code\":null,\"file\":null,\"files\":0,\"bytes\":0,"
               "\"seconds\":0,\"eject\":null}\n";
    const CopyByteCount& bytes = target.job->m_bytes;
    const bool ok = target.result == CR_OK && !target.stopped;
    // "result" says "stopped" for an interrupted job, while "code" still holds the number the job
    // returned. "file" is null on success or when no file is named; "eject" is null unless the
    // update was written and ejecting was wanted.
    line += ",\"result\":" + JsonString(target.stopped ? "stopped" : ResultName(target.result)) +
            ",\"code\":" + std::to_string(target.result) + ",\"file\":" +
            (ok || target.file.empty() ? std::string("null") : JsonString(Utf8(target.file))) +
            ",\"files\":" + std::to_string(bytes.filesWritten) +
            ",\"bytes\":" + std::to_string(bytes.written) +
            ",\"seconds\":" + Seconds(target.Seconds()) + ",\"eject\":" +
            (ok && eject ? JsonString(EjectName(target.job->m_ejectAnswer)) : "null") + "}\n";
    return line;
}

// Shows progress in one of two ways, settled once by whether standard error is a terminal. On a
// terminal Draw repaints a block of lines and the other two methods stay silent; otherwise those
// two write plain lines and Draw does nothing. It refers to the caller's targets, which have to
// outlive it.
class Progress {
public:
    explicit Progress(std::vector<Target>& targets)
        : targets_(targets), terminal_(isatty(2) != 0) {}

    // What a job reported of its phase and file.
    void Reported(const Target& target) {
        if (terminal_) return;
        std::string line = Lead(target.given) + PhaseName(target.phase);
        // Ejecting concerns the whole stick, so the slot is not used as an index then.
        if (target.phase != CopyPhase::Ejecting)
            line += " " + Utf8(target.job->m_strFileList[static_cast<std::size_t>(target.slot)]);
        WriteError(line + "\n");
    }

    void Finished(const Target& target) {
        if (!terminal_)
            WriteError(Lead(target.given) +
                       (target.stopped ? std::string("stopped") : ResultName(target.result)) +
                       "\n");
    }

    // Redraws the lines of the targets that run, on a terminal.
    void Draw() {
        if (!terminal_) return;
        std::string text;
        // Moves the cursor up to the first line of the block drawn last time. It is left out of
        // the first drawing, since terminals take a count of 0 as 1 and would climb onto the line
        // above.
        if (drawn_ > 0) text += "\x1b[" + std::to_string(drawn_) + "A";
        drawn_ = 0;
        for (const Target& target : targets_) {
            if (target.refused) continue;
            // Each line is erased before it is rewritten, or the tail of a longer one would
            // remain. Finished targets keep their line, which holds the block at the same height.
            text += "\r\x1b[2K" + ProgressLine(target) + "\n";
            ++drawn_;
        }
        // The block goes out in one write, so that a half-drawn state is less likely to be seen.
        WriteError(text);
    }

private:
    std::vector<Target>& targets_;
    bool terminal_;
    int drawn_ = 0;
};

// The pointer leads into the vector, so no target may be added or removed while it is in use.
// Refused targets are passed over because their handle is null.
Target* TargetOf(std::vector<Target>& targets, platform::WindowHandle handle) {
    for (Target& target : targets)
        if (!target.refused && target.handle == handle) return &target;
    return nullptr;
}

// Turns a message from a job into the state of its target. Copy calls it only until the target is
// done, so a later message can't change a finished result.
void Receive(Target& target, const platform::QueuedMessage& message, Progress& progress) {
    switch (message.message) {
    case WM_COPY_BYTES: {
        // One wParam carries both the phase and the slot of the file.
        const CopyPhase phase = PhaseOfBytes(message.wParam);
        const int slot = SlotOfBytes(message.wParam);
        // Reports for the same file and phase come again as bytes move, and only a change is worth
        // a line. Without heard, the first report, writing slot 0, would equal the starting values
        // and be dropped.
        if (target.heard && phase == target.phase && slot == target.slot) return;
        target.heard = true;
        target.phase = phase;
        target.slot = slot;
        progress.Reported(target);
        return;
    }
    case WM_COPY_DONE: {
        target.done = true;
        target.ended = Clock::now();
        target.result = ResultOfDone(message.wParam);
        const auto* text = reinterpret_cast<const wchar_t*>(message.lParam);
        // The text is copied into the target. A null pointer stands for no file and must not reach
        // the string's constructor.
        target.file = text ? text : L"";
        target.stopped = target.job->m_bStopped;
        // Called last, as it prints the result and stopped set just above.
        progress.Finished(target);
        return;
    }
    default: return;
    }
}

// Checks all targets before the first job starts, runs one job per accepted target, handles their
// messages in this thread until none runs, and then writes the results in the order of the command
// line.
int Copy(const Options& options) {
    const std::int32_t lang = LangOffsetOfLocale();
    const std::wstring folder = UpdateFolder(options.updateFolder);
    // Read once, so that all targets are judged by the same state of the drives.
    const std::vector<std::wstring> listed = ListedRoots();
    std::vector<Target> targets;
    for (const std::string& given : options.targets) {
        Target target;
        target.given = given;
        target.root = RootOfTarget(given);
        for (const Target& earlier : targets)
            if (!target.root.empty() && earlier.root == target.root) {
                UsageError("the target " + given + " is given twice");
                return kUsageError;
            }
        target.refused = target.root.empty() ||
                         std::find(listed.begin(), listed.end(), target.root) == listed.end();
        // Moved, since a Target owns its job through a unique_ptr and can't be copied. The vector
        // is complete before the jobs start, so the pointers TargetOf returns stay valid.
        targets.push_back(std::move(target));
    }

    // Every job reads the same update folder at the same time.
    platform::ShareReadingOpens();
    platform::CatchInterrupts(OnInterrupt);
    platform::MessageQueue queue;
    // Counts the jobs that have not yet reported their end. With every target refused it stays 0,
    // the loop is skipped and only the results are written.
    int running = 0;
    for (Target& target : targets) {
        if (target.refused) continue;
        target.job = std::make_unique<CDelCopyThread>();
        // Set before the job is started, so that it can't begin with the wrong choice.
        target.job->m_bEject = options.eject;
        target.handle = queue.AddHandle();
        target.started = Clock::now();
        if (!target.handle || !target.job->Start() ||
            !target.job->RequestRun(target.handle, target.root, folder)) {
            WriteError("verupcopy: " + target.given + ": no copy job could start\n");
            return kNoJob;
        }
        ++running;
    }

    Progress progress(targets);
    bool stopAsked = false;
    // Dated back a second, so that the first drawing need not wait a full interval from here.
    auto lastDraw = Clock::now() - std::chrono::seconds(1);
    while (running > 0) {
        platform::QueuedMessage message;
        // Next can come back without a message, and the rest of the loop still runs, so that
        // Ctrl-C and the redrawing do not depend on a job reporting something.
        if (queue.Next(message, 50)) {
            Target* target = TargetOf(targets, message.target);
            // The test of done makes sure that running is lowered once per target.
            if (target && !target->done) {
                Receive(*target, message, progress);
                if (target->done) --running;
            }
        }
        // The request is passed on once. The loop then goes on until each running job has reported
        // its end, so that the results tell what was really written.
        if (interrupted && !stopAsked) {
            stopAsked = true;
            for (Target& target : targets)
                if (target.job) target.job->m_bStop = true;
        }
        // Limits how often the block is repainted, but always draws once more after the last job
        // has ended, so that its result appears.
        if (Clock::now() - lastDraw >= std::chrono::milliseconds(kByteReportMs) || running == 0) {
            lastDraw = Clock::now();
            progress.Draw();
        }
    }

    int status = kAllWritten;
    for (Target& target : targets) {
        // Comes before the lines below read the job's counters and eject answer.
        if (target.job) target.job->Stop();
        WriteOut(options.json ? JsonLine(target, options.eject)
                              : ResultLine(target, lang, options.eject));
        // The order matters: a refused target still holds the initial CR_IO_ERROR and would
        // otherwise count as 20, and a stopped one would give the status of its result code.
        const int own = target.refused   ? kTargetRefused
                        : target.stopped ? kInterrupted
                                         : ExitStatusOf(target.result);
        // Keeps the first failure: targets ending with 0, 16 and 1 give 16.
        if (status == kAllWritten) status = own;
    }
    // Ctrl-C outranks the failures of single targets, even when it came as the last job was
    // ending.
    return interrupted ? kInterrupted : status;
}

// Both entry points meet here, with the arguments as bytes and without the program's name. Help
// asked for goes to standard output with status 0, while a usage error has already been printed to
// standard error.
int Run(std::vector<std::string> args) {
    platform::PrepareConsole();
    Options options;
    bool list = false;
    switch (ParseArguments(std::move(args), options)) {
    case Action::ShowHelp: WriteOut(std::string(kUsage) + kHelp); return 0;
    case Action::ShowVersion: WriteOut("verupcopy " UT_VERSION "\n"); return 0;
    case Action::UsageError: return kUsageError;
    case Action::List: list = true; break;
    case Action::Copy: break;
    }
    return list ? List(options.json) : Copy(options);
}

}  // namespace

#ifdef _WIN32
// Windows hands the arguments over as UTF-16; they go on as UTF-8.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's name, as ParseArguments puts in its own.
    for (int i = 1; i < argc; ++i) args.push_back(platform::utf8::FromWide(argv[i]));
    return Run(args);
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
