// The shell's "open" on Qt: the desktop's program for the document, with
// the Win32 results (2 for a missing document, 31 for no program, 33 for
// success).
#include <QDesktopServices>
#include <QUrl>
#include <filesystem>

#include "platform/Shell.h"
#include "platform/posix/PosixApi.h"

namespace platform {

std::uintptr_t ShellOpen(WindowHandle, const std::wstring& path) {
    constexpr std::uintptr_t kFileNotFound = 2;
    constexpr std::uintptr_t kNoAssociation = 31;
    constexpr std::uintptr_t kOpened = 33;
    const std::string local = posix::LocalPath(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(local, error)) return kFileNotFound;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(local)))
               ? kOpened
               : kNoAssociation;
}

}  // namespace platform
