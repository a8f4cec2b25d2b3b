// The portable half of the module path: the folder of ModuleFileName.
#include "platform/ModulePath.h"

#include "platform/Paths.h"

bool GetModuleDir(std::wstring& folder) {
    folder.clear();
    const std::wstring path = platform::ModuleFileName();
    if (path.empty()) return false;
    folder = FolderOfPath(path);
    return true;
}
