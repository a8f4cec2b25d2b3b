#include "support/RemovableMedia.h"

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

fs::path DriveFolder(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? fs::path(value) : fs::path();
}

bool RemovableDrivesMapped() {
    return !DriveFolder("UT_DRIVE_E_DIR").empty() && !DriveFolder("UT_DRIVE_F_DIR").empty();
}

std::vector<std::wstring> FilesOn(const fs::path& folder) {
    std::vector<std::wstring> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}

void Medium::TakeOut() { fs::rename(folder_, Away()); }

void Medium::PutBack() {
    if (!folder_.empty() && fs::exists(Away())) fs::rename(Away(), folder_);
}

MediumInK::MediumInK(const char* holderVariable)
    : holder_(DriveFolder(holderVariable)), driveFolder_(DriveFolder("UT_DRIVE_K_DIR")) {
    if (holder_.empty() || driveFolder_.empty()) return;
    std::error_code error;
    fs::rename(holder_, driveFolder_, error);
    inserted_ = !error;
}

MediumInK::~MediumInK() {
    if (inserted_) fs::rename(driveFolder_, holder_);
}
