// verupgen: writes the update manifest verup.inf for a list of file names.
//
//   verupgen [--cp1252] -o OUTPUT [-l LISTFILE]... [NAME]...
//
// Names come from the arguments and from list files (UTF-8, one name a line,
// blank lines skipped), in that order. Nothing is written when a name would be
// refused; the message names it and the exit status is 1 (2 for a usage error).
// Names are printable ASCII unless --cp1252 lets them hold any character of
// Windows-1252.
#include "platform/Utf8.h"
#include "tools/ManifestWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRefused = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage = "usage: verupgen [--cp1252] -o OUTPUT [-l LISTFILE]... [NAME]...\n";

bool HasNonAscii(const std::string& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

int Fail(const std::string& message, int status) {
    std::cerr << "verupgen: " << message << "\n";
    return status;
}

bool ReadListFile(const std::string& utf8Path, std::vector<std::string>& names) {
    std::ifstream list(std::filesystem::u8path(utf8Path), std::ios::binary);
    if (!list) {
        return false;
    }
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    std::string line;
    for (bool first = true; std::getline(list, line); first = false) {
        if (first && line.compare(0, byteOrderMark.size(), byteOrderMark) == 0) {
            line.erase(0, byteOrderMark.size());
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            names.push_back(line);
        }
    }
    return true;
}

int Run(const std::vector<std::string>& args) {
    std::string output;
    std::vector<std::string> names;
    std::vector<std::string> listFiles;
    auto characters = verupgen::NameCharacters::PrintableAscii;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--cp1252") {
            characters = verupgen::NameCharacters::Windows1252;
        } else if (args[i] == "-o" && hasValue) {
            output = args[++i];
        } else if (args[i] == "-l" && hasValue) {
            listFiles.push_back(args[++i]);
        } else if (args[i] == "-o" || args[i] == "-l") {
            return Fail(args[i] + " needs a value\n" + kUsage, kUsageError);
        } else {
            names.push_back(args[i]);
        }
    }
    if (output.empty()) {
        return Fail(std::string("no output file given\n") + kUsage, kUsageError);
    }
    for (const std::string& listFile : listFiles) {
        if (!ReadListFile(listFile, names)) {
            return Fail("cannot read the list file " + listFile, kUsageError);
        }
    }

    const verupgen::Manifest manifest = verupgen::BuildManifest(names, characters);
    if (!manifest.error.empty()) {
        return Fail(manifest.error + "; nothing written", kRefused);
    }
    // The names as given (UTF-8): the manifest's bytes hold record sizes too.
    if (std::any_of(names.begin(), names.end(), HasNonAscii)) {
        std::cerr << "verupgen: names outside ASCII were written in Windows-1252: they read right "
                     "only on PCs "
                     "whose ANSI code page is Windows-1252\n";
    }
    std::ofstream out(std::filesystem::u8path(output), std::ios::binary | std::ios::trunc);
    out.write(manifest.bytes.data(), static_cast<std::streamsize>(manifest.bytes.size()));
    out.close();
    if (!out) {
        return Fail("cannot write " + output, kRefused);
    }
    return 0;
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
