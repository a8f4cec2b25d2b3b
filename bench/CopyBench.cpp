// Copy benchmark: about 100 MB in 20 files through the copy job (a real
// worker thread, real posts to a receiver; the whole update read back from
// the medium after the last file is written, then the manifest renamed into
// place) against cp of the same files followed by a sync of the
// destination's file system and a read of every copy past the cache (dd
// iflag=direct), and against cp and sync alone, in the same run.
// Usage: copy_bench FOLDER   (FOLDER on the medium to measure, e.g. a tmpfs)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/CopyJobTiming.h"
#include "tools/ManifestWriter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 20;
constexpr std::size_t kFileBytes = 5 * 1024 * 1024;
constexpr int kRounds = 7;

std::string FileName(int i) { return "DATA" + std::to_string(i) + ".BIN"; }

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void MakeUpdateFolder(const fs::path& folder) {
    fs::create_directories(folder);
    std::string bytes(kFileBytes, '\0');
    std::vector<std::string> names;
    for (int i = 0; i < kFiles; ++i) {
        for (std::size_t b = 0; b < bytes.size(); ++b)
            bytes[b] = static_cast<char>((b * 31 + i) >> 3);
        WriteFile(folder / FileName(i), bytes);
        names.push_back(FileName(i));
    }
    WriteFile(folder / "verup.inf", verupgen::BuildManifest(names).bytes);
}

void EmptyFolder(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

// cp of the same files and a sync of the destination's file system; with
// readBack, then a read of every copy from the medium, past the cache, as the
// job reads the update back (where the file system takes no direct reads,
// its cached pages dropped first).
double TimeCp(const fs::path& update, const fs::path& destination, bool readBack) {
    const std::string from = "'" + update.string() + "'";
    const std::string to = "'" + destination.string() + "'";
    std::string command = "cp " + from + "/* " + to + "/ && sync -f " + to;
    if (readBack)
        command += " && for f in " + to +
                   "/*; do dd if=\"$f\" of=/dev/null bs=1M iflag=direct status=none 2>/dev/null "
                   "|| dd if=\"$f\" of=/dev/null bs=1M iflag=nocache status=none || exit 1; done";
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "cp failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: copy_bench FOLDER\n");
        return 2;
    }
    const fs::path root = fs::absolute(argv[1]) / "copy-bench";
    const fs::path update = root / "PROG";
    const fs::path destination = root / "drive";
    MakeUpdateFolder(update);

    std::vector<double> ours, cp, cpRead;
    for (int round = 0; round < kRounds; ++round) {
        EmptyFolder(destination);
        ours.push_back(
            bench::TimeCopyJob((update / "").wstring(), (destination / "").wstring(), kFiles));
        EmptyFolder(destination);
        cpRead.push_back(TimeCp(update, destination, true));
        EmptyFolder(destination);
        cp.push_back(TimeCp(update, destination, false));
    }
    fs::remove_all(root);

    // The best round of each: what is left once other load on the machine is not.
    const double oursBest = *std::min_element(ours.begin(), ours.end());
    const double cpBest = *std::min_element(cp.begin(), cp.end());
    const double cpReadBest = *std::min_element(cpRead.begin(), cpRead.end());
    std::printf("copied %d files, %zu MB, best of %d rounds\n", kFiles + 1,
                kFiles * kFileBytes >> 20, kRounds);
    std::printf(
        "copy job with all its checks: %.3f s (without its fixed 1 s pause before the result)\n",
        oursBest);
    std::printf("cp + sync + direct read     : %.3f s\n", cpReadBest);
    std::printf("cp + sync                   : %.3f s\n", cpBest);
    std::printf("ratio ours / (cp + sync + direct read): %.2f\n", oursBest / cpReadBest);
    std::printf("ratio ours / (cp + sync)              : %.2f\n", oursBest / cpBest);
    return 0;
}
