#pragma once
// What the console programs share of reading their command lines with
// getopt_long. Header only, so that the build machine's copy of verupgen
// needs no library.
#include <getopt.h>

#include <cstring>
#include <string>
#include <vector>

namespace command_line {

// The arguments as getopt_long takes them: the program's name first, then
// args, then a null; they point into programName and args.
inline std::vector<char*> Argv(std::string& programName, std::vector<std::string>& args) {
    std::vector<char*> argv{programName.data()};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// The option that getopt_long took as wrong: a short option by its letter,
// anything else as the argument that held it.
inline std::string WrongOption(char* const* argv, const char* shortOptions) {
    const bool unknownLetter =
        optopt > 0 && optopt < 0x80 && !std::strchr(shortOptions, static_cast<char>(optopt));
    if (unknownLetter) return std::string("-") + static_cast<char>(optopt);
    return argv[optind - 1];
}

}  // namespace command_line
