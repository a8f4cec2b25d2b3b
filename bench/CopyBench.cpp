// Copy benchmark: an update of 20 files (100 MB unless told) through the copy
// job (a real worker thread, real posts to a receiver; the whole update read
// back from the medium after the last file is written, then the manifest
// renamed into place) against cp of the same files followed by a sync of the
// destination's file system and a read of every copy past the cache (dd
// iflag=direct), and against cp and sync alone, in the same run. The job
// copies onto the root of a removable volume only, so the medium is given as
// such a root; the update folder lies in the temporary folder.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/CopyJobTiming.h"
#include "bench/Smallest.h"
#include "tools/ManifestWriter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr char kUsage[] =
    "usage: copy_bench [--smallest | --megabytes N] MEDIUM\n"
    "MEDIUM: the root of a scratch volume mounted below /media, whose update files\n"
    "the rounds replace; for example, in a private mount namespace of a shell\n"
    "(unshare -m --propagation private):\n"
    "  mount -t tmpfs media /media && mkdir /media/STICK\n"
    "  mount -t tmpfs -o size=3g stick /media/STICK          (a tmpfs), or\n"
    "  mount -o loop ext4.img /media/STICK                   (an ext4 image)\n"
    "(bench/on-stick.sh COMMAND... runs COMMAND... /media/STICK on such a tmpfs)\n"
    "--smallest: one round of about 1 MB, to see that it runs\n";

constexpr int kFiles = 20;

struct Settings {
    std::size_t totalBytes = std::size_t{100} << 20;
    int rounds = 7;
    fs::path medium;
};

bool ReadSettings(int argc, char** argv, Settings& settings) {
    if (bench::TakeSmallest(argc, argv)) {
        settings.totalBytes = std::size_t{1} << 20;
        settings.rounds = 1;
    }
    int next = 1;
    if (next + 1 < argc && std::string(argv[next]) == "--megabytes") {
        const long megabytes = std::strtol(argv[next + 1], nullptr, 10);
        if (megabytes <= 0) return false;
        settings.totalBytes = static_cast<std::size_t>(megabytes) << 20;
        next += 2;
    }
    if (next + 1 != argc) return false;
    settings.medium = fs::absolute(argv[next]);
    return true;
}

// Removed at exit, also when a round fails.
fs::path updateFolder;

std::string FileName(int i) { return "DATA" + std::to_string(i) + ".BIN"; }

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The update's file names, its manifest's last.
std::vector<std::string> MakeUpdateFolder(const fs::path& folder, std::size_t fileBytes) {
    std::string bytes(fileBytes, '\0');
    std::vector<std::string> names;
    for (int i = 0; i < kFiles; ++i) {
        for (std::size_t b = 0; b < bytes.size(); ++b)
            bytes[b] = static_cast<char>((b * 31 + i) >> 3);
        WriteFile(folder / FileName(i), bytes);
        names.push_back(FileName(i));
    }
    WriteFile(folder / "verup.inf", verupgen::BuildManifest(names).bytes);
    names.push_back("verup.inf");
    return names;
}

void RemoveCopies(const fs::path& medium, const std::vector<std::string>& names) {
    for (const std::string& name : names) fs::remove(medium / name);
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// cp of the same files and a sync of the destination's file system; with
// readBack, then a read of every copy from the medium, past the cache, as the
// job reads the update back (where the file system takes no direct reads,
// its cached pages dropped first).
double TimeCp(const fs::path& update, const fs::path& medium, const std::vector<std::string>& names,
              bool readBack) {
    std::string command =
        "cp " + Quoted(update) + "/* " + Quoted(medium) + "/ && sync -f " + Quoted(medium);
    if (readBack) {
        command += " && for f in";
        for (const std::string& name : names) command += " " + Quoted(medium / name);
        command +=
            "; do dd if=\"$f\" of=/dev/null bs=1M iflag=direct status=none 2>/dev/null "
            "|| dd if=\"$f\" of=/dev/null bs=1M iflag=nocache status=none || exit 1; done";
    }
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "cp failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ReadSettings(argc, argv, settings)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string folderTemplate = (fs::temp_directory_path() / "copy-bench-XXXXXX").string();
    if (::mkdtemp(folderTemplate.data()) == nullptr) {
        std::perror("copy_bench: the update folder");
        return 1;
    }
    updateFolder = folderTemplate;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(updateFolder, ignored);
    });
    const fs::path& update = updateFolder;
    const std::vector<std::string> names = MakeUpdateFolder(update, settings.totalBytes / kFiles);
    const fs::path& medium = settings.medium;
    // The job ejects the medium once the update is committed; a descriptor
    // held on it makes that eject find it in use, so that it stays mounted
    // for the next round.
    const int holdsMedium = ::open(medium.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (holdsMedium < 0) {
        std::perror("copy_bench: the medium");
        return 1;
    }

    std::vector<double> ours, cp, cpRead;
    for (int round = 0; round < settings.rounds; ++round) {
        RemoveCopies(medium, names);
        ours.push_back(
            bench::TimeCopyJob((update / "").wstring(), (medium / "").wstring(), kFiles));
        RemoveCopies(medium, names);
        cpRead.push_back(TimeCp(update, medium, names, true));
        RemoveCopies(medium, names);
        cp.push_back(TimeCp(update, medium, names, false));
    }
    RemoveCopies(medium, names);
    ::close(holdsMedium);

    // The best round of each: what is left once other load on the machine is not.
    const double oursBest = *std::min_element(ours.begin(), ours.end());
    const double cpBest = *std::min_element(cp.begin(), cp.end());
    const double cpReadBest = *std::min_element(cpRead.begin(), cpRead.end());
    std::printf("copied %d files, %zu MB, best of %d rounds\n", kFiles + 1,
                settings.totalBytes >> 20, settings.rounds);
    std::printf(
        "copy job with all its checks: %.3f s (without its fixed 1 s pause before the result)\n",
        oursBest);
    std::printf("cp + sync + direct read     : %.3f s\n", cpReadBest);
    std::printf("cp + sync                   : %.3f s\n", cpBest);
    std::printf("ratio ours / (cp + sync + direct read): %.2f\n", oursBest / cpReadBest);
    std::printf("ratio ours / (cp + sync)              : %.2f\n", oursBest / cpBest);
    return 0;
}
