// The test drives under Wine: folders that scripts/window-drives.sh maps as
// removable drives; a medium is taken out by moving its folder away.
#include "support/RemovableMedia.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// The path an environment variable names; empty when it is not set.
fs::path FolderNamedIn(const std::string& variable) {
    const char* value = std::getenv(variable.c_str());
    return value ? fs::path(value) : fs::path();
}

fs::path Away(const fs::path& folder) { return folder.string() + ".away"; }

}  // namespace

fs::path DriveFolder(wchar_t letter) {
    return FolderNamedIn(std::string("UT_DRIVE_") + static_cast<char>(letter) + "_DIR");
}

bool RemovableDrivesMapped() { return !DriveFolder(L'E').empty() && !DriveFolder(L'F').empty(); }

void Medium::TakeOut() {
    fs::rename(folder_, Away(folder_));
    out_ = true;
}

void Medium::PutBack() {
    if (!folder_.empty() && fs::exists(Away(folder_))) fs::rename(Away(folder_), folder_);
    out_ = false;
}

MediumInK::MediumInK(const char* holderVariable)
    : holder_(FolderNamedIn(holderVariable)), driveFolder_(DriveFolder(L'K')) {
    if (holder_.empty() || driveFolder_.empty()) return;
    std::error_code error;
    fs::rename(holder_, driveFolder_, error);
    inserted_ = !error;
}

MediumInK::~MediumInK() {
    if (inserted_) fs::rename(driveFolder_, holder_);
}

std::wstring MediumInK::Root() const { return L"K:\\"; }

fs::path MediumInK::Folder() const { return driveFolder_ / L"medium"; }

UnansweringMedium::UnansweringMedium(fs::path folder)
    : own_(folder), folder_(std::move(folder)), prepared_(true) {}

void UnansweringMedium::StopAnswering() { own_.TakeOut(); }

void UnansweringMedium::Hang() { StopAnswering(); }

void UnansweringMedium::Answer() { own_.PutBack(); }
