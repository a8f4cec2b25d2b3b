// The build's generator of dialog data: reads a resource script and writes
// its DIALOGEX blocks as a C++ source for the Qt windows.
//   dialog-template-gen SCRIPT.rc ID_HEADER OUTPUT.cpp
#include <fstream>
#include <iostream>
#include <iterator>

#include "tools/dialogs/RcDialogParser.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " SCRIPT.rc ID_HEADER OUTPUT.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    const std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        const std::string source =
            framework::qt::DialogTableSource(framework::qt::ParseScript(script), argv[2]);
        std::ofstream out(argv[3], std::ios::binary);
        out << source;
        return out ? 0 : 1;
    } catch (const framework::qt::RcSyntaxError& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
}
