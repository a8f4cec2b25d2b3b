// libFuzzer target: any bytes as verup.inf. The reader must end, stay inside
// its list and its buffer, and give a result the copy job knows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "update/ResultCodes.h"
#include "update/UpdateManifest.h"

namespace {

// The random name is made once per process, on the first call, so that fuzzers running side by
// side are unlikely to overwrite each other's file.
const std::filesystem::path& ManifestPath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("ut-fuzz-" + std::to_string(std::random_device{}()) + ".inf");
    return path;
}

// Unlike assert, abort still fires in a build with NDEBUG, and libFuzzer reports it as a crash
// with the input that led to it.
void Require(bool condition) {
    if (!condition) std::abort();
}

bool IsReaderFailure(std::int32_t result) {
    return result == CR_INF_NOT_FOUND || result == CR_BAD_MODEL || result == CR_BAD_RECORD;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        // The block's end closes the stream, so the bytes have left its buffer before the reader
        // opens the file.
        std::ofstream out(ManifestPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    FileList list;
    // The marker shows which slots were written: with a count of 2, slots 1 and 2 may change, but
    // slot 0 and those from 3 on must not.
    list.fill(L"untouched");
    const std::int32_t count = ReadUpdateManifest(ManifestPath().wstring(), &list);
    Require(IsReaderFailure(count) ||
            (count >= 0 && count < static_cast<std::int32_t>(kFileListSlots)));
    if (count < 0) return 0;
    Require(list[0] == L"untouched");
    for (std::size_t slot = 1; slot < kFileListSlots; ++slot) {
        const std::wstring& name = list[slot];
        if (slot > static_cast<std::size_t>(count)) {
            Require(name == L"untouched");
            continue;
        }
        Require(name.size() < 256);
        Require(name.find(L':') == std::wstring::npos);
        Require(name.empty() || (name[0] != L'\\' && name[0] != L'/'));
    }
    return 0;
}
