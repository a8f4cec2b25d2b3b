// verupgen: writes the update manifest verup.inf for a list of file names.
//
//   verupgen [--cp1252] [--no-check] -o FILE [-l FILE]... [--] [NAME]...
//
// Names come from the arguments and from list files (UTF-8, one name a line,
// blank lines skipped), in that order. Each named file must be a regular file
// in the manifest's folder, unless --no-check. Nothing is written when a name
// would be refused; a message names each refused name and the exit status is
// 1 (2 for a usage error). Names are printable ASCII unless --cp1252 lets them hold any
// character of Windows-1252. The manifest is written beside itself under a
// temporary name and renamed into place, so it is never found half written.
#include <getopt.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Utf8.h"
#include "tools/CommandLine.h"
#include "tools/ManifestWriter.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kRefused = 1;
constexpr int kUsageError = 2;

constexpr const char* kShortOptions = ":o:l:h";  // ':' first: a missing value is told apart

constexpr const char* kUsage =
    "usage: verupgen [--cp1252] [--no-check] -o FILE [-l FILE]... [--] [NAME]...\n";

constexpr const char* kHelp =
    "       verupgen -h | --help | --version\n"
    "\n"
    "Writes the update manifest FILE (verup.inf) that names the files NAME and\n"
    "the names in each list file, in that order. The files must be in the\n"
    "manifest's folder.\n"
    "\n"
    "  -o FILE      the manifest to write, such as PROG/verup.inf\n"
    "  -l FILE      a list of names: UTF-8, one name a line, blank lines skipped\n"
    "  --cp1252     let names hold characters of Windows-1252 beyond ASCII; they\n"
    "               read right only on PCs whose ANSI code page is Windows-1252\n"
    "  --no-check   write the manifest without looking for the files it names\n"
    "  -h, --help   show this help and end\n"
    "  --version    show the version and end\n"
    "  --           end of the options: the arguments after it are names\n"
    "\n"
    "Exit status: 0 written, 1 a name refused or nothing written, 2 a usage error.\n";

struct Options {
    std::string output;
    std::vector<std::string> listFiles;
    std::vector<std::string> names;
    verupgen::NameCharacters characters = verupgen::NameCharacters::PrintableAscii;
    bool checkFiles = true;
};

enum class Action { Write, ShowHelp, ShowVersion, UsageError };

int Fail(const std::string& message, int status) {
    std::cerr << "verupgen: " << message << "\n";
    return status;
}

Action UsageError(const std::string& message) {
    std::cerr << "verupgen: " << message << "\n"
              << kUsage << "Try 'verupgen --help' for more information.\n";
    return Action::UsageError;
}

bool HasNonAscii(const std::string& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

Action ParseArguments(std::vector<std::string> args, Options& options) {
    enum LongOnly : int { kCp1252 = 0x100, kNoCheck, kVersion };
    static const option kLongOptions[] = {
        {"cp1252", no_argument, nullptr, kCp1252}, {"no-check", no_argument, nullptr, kNoCheck},
        {"help", no_argument, nullptr, 'h'},       {"version", no_argument, nullptr, kVersion},
        {nullptr, no_argument, nullptr, 0},
    };
    std::string programName = "verupgen";
    std::vector<char*> argv = command_line::Argv(programName, args);
    const int argc = static_cast<int>(argv.size() - 1);

    opterr = 0;  // the messages below name the option the same way on every system
    for (int option;
         (option = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr)) != -1;) {
        switch (option) {
        case 'o':
            if (!options.output.empty()) return UsageError("more than one output file given");
            options.output = optarg;
            break;
        case 'l': options.listFiles.push_back(optarg); break;
        case kCp1252: options.characters = verupgen::NameCharacters::Windows1252; break;
        case kNoCheck: options.checkFiles = false; break;
        case 'h': return Action::ShowHelp;
        case kVersion: return Action::ShowVersion;
        case ':':
            // Also a long option given a value (--help=yes) on some systems.
            if (optopt == 'o' || optopt == 'l')
                return UsageError(std::string("option -") + static_cast<char>(optopt) +
                                  " needs a value");
            [[fallthrough]];
        default:
            return UsageError("unknown option '" +
                              command_line::WrongOption(argv.data(), kShortOptions) + "'");
        }
    }
    options.names.assign(argv.begin() + optind, argv.end() - 1);
    if (options.output.empty()) return UsageError("no output file given");
    return Action::Write;
}

bool ReadListFile(const std::string& utf8Path, std::vector<std::string>& names) {
    std::ifstream list(fs::u8path(utf8Path), std::ios::binary);
    if (!list) return false;
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    std::string line;
    for (bool first = true; std::getline(list, line); first = false) {
        if (first && line.compare(0, byteOrderMark.size(), byteOrderMark) == 0)
            line.erase(0, byteOrderMark.size());
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return true;
}

// The folder the program copies the named files from: the manifest's own.
fs::path FolderOf(const fs::path& manifest) {
    const fs::path folder = manifest.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Reports each name that is not a regular file in folder; true when all are.
bool AllFilesPresent(const fs::path& folder, const std::vector<std::string>& names) {
    bool allPresent = true;
    for (const std::string& name : names) {
        std::string local = name;
        std::replace(local.begin(), local.end(), '\\', '/');  // the manifest's separator
        std::error_code error;
        const fs::path file = folder / fs::u8path(local);
        if (fs::is_regular_file(file, error)) continue;
        std::cerr << "verupgen: \"" << name << "\": "
                  << (fs::exists(file, error) ? "not a regular file in " : "no such file in ")
                  << folder.u8string() << "\n";
        allPresent = false;
    }
    return allPresent;
}

// Writes bytes to path and flushes them to the disk; false on any failure.
bool WriteDurably(const fs::path& path, const std::string& bytes) {
#ifdef _WIN32
    FILE* file = _wfopen(path.c_str(), L"wb");
#else
    FILE* file = std::fopen(path.c_str(), "wb");
#endif
    if (!file) return false;
    bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
#ifdef _WIN32
    written = written && _commit(_fileno(file)) == 0;
#else
    written = written && ::fsync(fileno(file)) == 0;
#endif
    return std::fclose(file) == 0 && written;
}

// The manifest in place whole, or the file at path as it was.
bool ReplaceWhole(const fs::path& path, const std::string& bytes) {
#ifdef _WIN32
    const int processId = _getpid();
#else
    const int processId = static_cast<int>(::getpid());
#endif
    fs::path temporary = path;
    temporary += "." + std::to_string(processId) + ".part";
    std::error_code error;
    if (WriteDurably(temporary, bytes)) {
        fs::rename(temporary, path, error);
        if (!error) return true;
    }
    fs::remove(temporary, error);
    return false;
}

// Each line of a message, as its own line of verupgen's.
void ReportEach(const std::string& lines) {
    std::istringstream text(lines);
    for (std::string line; std::getline(text, line);) std::cerr << "verupgen: " << line << "\n";
}

int Write(Options& options) {
    bool listsRead = true;
    for (const std::string& listFile : options.listFiles) {
        if (ReadListFile(listFile, options.names)) continue;
        std::cerr << "verupgen: cannot read the list file " << listFile << "\n";
        listsRead = false;
    }
    const verupgen::Manifest manifest = verupgen::BuildManifest(options.names, options.characters);
    // With a list unread, having no names is no news.
    if (listsRead || !options.names.empty()) ReportEach(manifest.error);
    if (!listsRead || !manifest.error.empty()) return Fail("nothing written", kRefused);
    const fs::path output = fs::u8path(options.output);
    if (options.checkFiles && !AllFilesPresent(FolderOf(output), options.names))
        return Fail("nothing written (--no-check writes the manifest all the same)", kRefused);
    // The names as given (UTF-8): the manifest's bytes hold record sizes too.
    if (std::any_of(options.names.begin(), options.names.end(), HasNonAscii)) {
        std::cerr << "verupgen: names outside ASCII were written in Windows-1252: they read right "
                     "only on PCs whose ANSI code page is Windows-1252\n";
    }
    if (!ReplaceWhole(output, manifest.bytes))
        return Fail("cannot write " + options.output, kRefused);
    return 0;
}

int Run(std::vector<std::string> args) {
    Options options;
    switch (ParseArguments(std::move(args), options)) {
    case Action::ShowHelp: std::cout << kUsage << kHelp; return 0;
    case Action::ShowVersion: std::cout << "verupgen " UT_VERSION "\n"; return 0;
    case Action::UsageError: return kUsageError;
    case Action::Write: break;
    }
    return Write(options);
}

}  // namespace

#ifdef _WIN32
// Windows hands the arguments over as UTF-16; they go on as UTF-8.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(platform::utf8::FromWide(argv[i]));
    }
    return Run(args);
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
