/*
 * Lists the names of a folder's direct entries, sorted.
 */
#include "support/RemovableMedia.h"

#include <algorithm>

namespace fs = std::filesystem;

std::vector<std::wstring> FilesOn(const fs::path& folder) {
    std::vector<std::wstring> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().wstring());
    // Directory iteration has no specified order, so results could vary.
    std::sort(names.begin(), names.end());
    return names;
}
