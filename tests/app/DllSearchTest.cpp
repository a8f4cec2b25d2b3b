// The program's first step at start-up keeps libraries that lie beside the
// executable out: a DLL of the tests, planted beside this test program under
// the name of a system DLL, is not loaded, while the system's own is. CTest
// runs this with WINEDLLOVERRIDES asking Wine to prefer a native DLL of that
// name, as Windows does for a DLL that is not a known system DLL. One load
// per process: the first load of a name decides.
#include "platform/win32/WindowsApi.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/App.h"
#include "platform/ModulePath.h"

namespace fs = std::filesystem;

TEST(DllSearch, ADllBesideTheProgramIsNotLoaded) {
    const fs::path folder = fs::path(platform::ModuleFileName()).parent_path();
    const fs::path planted = folder / L"dwmapi.dll";
    const fs::path marker = folder / L"dwmapi.dll.loaded";
    fs::remove(marker);
    fs::copy_file(UT_PLANTED_DLL_PATH, planted, fs::copy_options::overwrite_existing);

    framework::LimitDllSearchToSystemFolder();
    const HMODULE loaded = ::LoadLibraryW(L"dwmapi.dll");
    EXPECT_NE(loaded, nullptr) << "the system's own DLL still loads";
    EXPECT_FALSE(fs::exists(marker)) << "the DLL planted beside the program was loaded";

    if (loaded) ::FreeLibrary(loaded);
    std::error_code ignored;
    fs::remove(planted, ignored);
    fs::remove(marker, ignored);
}
