// The built program, started beside DLLs planted under the names of system
// DLLs it loads, itself or through the system DLLs it uses: none of them is
// loaded, from the program's start to its end. The program binds kernel32
// and the C runtime only while it starts, and its entry limits the DLL search
// to the system folder before it calls into any other DLL. CTest asks Wine
// to prefer a native DLL of each of these names (WINEDLLOVERRIDES), as
// Windows does for a DLL that is not one of its known DLLs; the test plants
// one under each name there, which leaves a marker file when it is loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "support/WindowDriver.h"

using namespace framework;
using namespace ui_driver;
namespace fs = std::filesystem;

namespace {

// The DLL names before the load order in "name,name=n,b".
std::vector<std::string> NativeFirstNames() {
    const char* overrides = std::getenv("WINEDLLOVERRIDES");
    const std::string text = overrides ? overrides : "";
    std::istringstream names(text.substr(0, text.find('=')));
    std::vector<std::string> found;
    for (std::string name; std::getline(names, name, ',');) found.push_back(name);
    return found;
}

}  // namespace

TEST(DllSearch, NoDllBesideTheProgramIsLoaded) {
    const std::vector<std::string> planted = NativeFirstNames();
    ASSERT_FALSE(planted.empty()) << "WINEDLLOVERRIDES names no DLL to plant";
    testing_support::TempFolder folder;
    const fs::path exe = folder.Path() / L"542UpdateTool.exe";
    fs::copy_file(UT_PROGRAM_PATH, exe);
    for (const std::string& name : planted)
        fs::copy_file(UT_PLANTED_DLL_PATH, folder.Path() / (name + ".dll"));

    {
        ProgramRun run(exe.wstring());
        ASSERT_TRUE(run.Started());
        const WindowHandle main = run.WaitForMainWindow();
        EXPECT_NE(main, nullptr) << "the program shows its window";
        if (main) {
            ClickButton(main, cmd::Cancel);
            EXPECT_TRUE(run.WaitForExit());
        }
    }

    for (const std::string& name : planted)
        EXPECT_FALSE(fs::exists(folder.Path() / (name + ".dll.loaded")))
            << "the " << name << ".dll planted beside the program was loaded";
}
