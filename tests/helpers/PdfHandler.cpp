// Stands in for the program a desktop opens PDF documents with: it writes
// the document path it was started with into a file beside itself, named
// after itself with the extension ".opened", for the test to read. On
// Windows a window program, so that starting it opens no console.
#include <filesystem>
#include <fstream>

#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
#else
int main(int argc, char* argv[]) {
#endif
    if (argc < 2) return 1;
    std::filesystem::path record(argv[0]);
    record.replace_extension(L".opened");
    std::ofstream(record, std::ios::binary) << std::filesystem::path(argv[1]).u8string();
    return 0;
}
