#pragma once
// What a stick may hold besides files and folders: symbolic links and FIFOs,
// made as the system below the program makes them. The Windows tests run
// under Wine, whose drives are Unix folders: there they are made by the Unix
// tools, as a stick prepared on another PC would hold them.
#include <filesystem>

namespace testing_support {

// A symbolic link at link that points to target (which need not exist).
void MakeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link);
// A FIFO at path.
void MakeFifo(const std::filesystem::path& path);
// Removes whatever stands at path, a link itself rather than what it leads to.
void RemoveEntry(const std::filesystem::path& path);

}  // namespace testing_support
