// Stands in for the program a desktop opens PDF documents with: it writes
// the document path it was started with into a file beside itself, named
// after itself with the extension ".opened", for the test to read; while a
// file named after itself with the extension ".hold" exists (a minute at
// most) it keeps running, as a viewer does while it shows the document. On
// Windows a window program, so that starting it opens no console.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
#else
int main(int argc, char* argv[]) {
#endif
    if (argc < 2) return 1;
    const std::filesystem::path self(argv[0]);
    std::ofstream(std::filesystem::path(self).replace_extension(L".opened"), std::ios::binary)
        << std::filesystem::path(argv[1]).u8string();
    const std::filesystem::path hold = std::filesystem::path(self).replace_extension(L".hold");
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::filesystem::exists(hold) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
}
