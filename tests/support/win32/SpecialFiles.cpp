// Links and FIFOs under Wine: the Unix tools, started as Windows starts any
// program (Wine runs a Unix program it is given), on the Unix paths of the
// files.
#include "platform/win32/WindowsApi.h"

#include "support/SpecialFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

namespace {

// The Unix path that Wine maps a Windows path onto.
std::string UnixPathOf(const std::filesystem::path& path) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return {};
    char* name = unixName(path.wstring().c_str());
    if (!name) return {};
    std::string unix(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return unix;
}

std::wstring Widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

void RunUnixTool(const wchar_t* program, const std::string& arguments) {
    std::wstring command = std::wstring(program) + L" " + Widened(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process))
        << "Wine runs no Unix program here: " << ::GetLastError();
    ::WaitForSingleObject(process.hProcess, 10000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

std::string Quoted(const std::string& text) { return '"' + text + '"'; }

}  // namespace

void MakeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    const std::string unixTarget = UnixPathOf(target);
    const std::string unixLink = UnixPathOf(link);
    ASSERT_FALSE(unixTarget.empty() || unixLink.empty()) << "not under Wine";
    RunUnixTool(L"Z:\\bin\\ln", "-s " + Quoted(unixTarget) + " " + Quoted(unixLink));
}

void MakeFifo(const std::filesystem::path& path) {
    const std::string unixPath = UnixPathOf(path);
    ASSERT_FALSE(unixPath.empty()) << "not under Wine";
    RunUnixTool(L"Z:\\usr\\bin\\mkfifo", Quoted(unixPath));
}

// Wine would delete what a link leads to, so the Unix tool removes it.
void RemoveEntry(const std::filesystem::path& path) {
    const std::string unixPath = UnixPathOf(path);
    ASSERT_FALSE(unixPath.empty()) << "not under Wine";
    RunUnixTool(L"Z:\\bin\\rm", "-rf " + Quoted(unixPath));
}

}  // namespace testing_support
