// The copy job against a plain Win32 copier that does the same work with the
// same checks (bench/MinimalCopier.h), under the same system, on the same
// drive, in alternating rounds. Prints one line a round: the job's seconds,
// then the copier's.
//
//   job_bench UPDATE_FOLDER\ DRIVE_ROOT\ ROUNDS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/CopyJobTiming.h"
#include "bench/MinimalCopier.h"
#include "platform/Destination.h"
#include "platform/win32/WindowsApi.h"
#include "update/UpdateManifest.h"

namespace {

using Clock = std::chrono::steady_clock;

// The manifest's names; what the copier must also read before it copies.
std::vector<std::wstring> ListedNames(const std::wstring& update) {
    FileList list;
    const std::int32_t count = ReadUpdateManifest(update + kManifestName, &list);
    if (count <= 0) return {};
    return std::vector<std::wstring>(list.begin() + 1, list.begin() + 1 + count);
}

double TimeCopier(const std::wstring& update, const std::wstring& root) {
    const auto start = Clock::now();
    if (!bench::CopyLikeTheJob(update, root, ListedNames(update))) {
        std::fprintf(stderr, "the minimal copier failed\n");
        std::exit(1);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The drive's root emptied of what a round left there (outside the time),
// through the held root, so that no link on the drive is followed.
void Empty(const std::wstring& root, const std::vector<std::wstring>& names) {
    platform::Destination drive;
    if (!drive.Hold(root)) return;
    drive.RemoveFile(kManifestName);
    for (const std::wstring& name : names) drive.RemoveFile(name);
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((root + L"VU*.TMP").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do drive.RemoveFile(found.cFileName);
    while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: job_bench UPDATE_FOLDER\\ DRIVE_ROOT\\ ROUNDS\n");
        return 2;
    }
    const std::wstring update = argv[1], root = argv[2];
    const int rounds = std::wcstol(argv[3], nullptr, 10);
    const std::vector<std::wstring> names = ListedNames(update);
    if (names.empty()) {
        std::fprintf(stderr, "no update in the folder\n");
        return 1;
    }
    const int files = static_cast<int>(names.size());
    for (int round = 0; round < rounds; ++round) {
        // Who goes first changes each round, so neither always meets a warm cache.
        double job = 0, copier = 0;
        Empty(root, names);
        if (round % 2 == 0) job = bench::TimeCopyJob(update, root, files);
        Empty(root, names);
        copier = TimeCopier(update, root);
        Empty(root, names);
        if (round % 2 != 0) job = bench::TimeCopyJob(update, root, files);
        std::printf("%.4f %.4f\n", job, copier);
        std::fflush(stdout);
    }
    Empty(root, names);
    return 0;
}
