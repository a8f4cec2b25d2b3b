#pragma once
// The folder of the running executable, the anchor of the settings file, the
// update folder and the instructions documents.
#include <string>

// The folder with its final backslash, such as C:\Tools\ ; false with an
// empty folder when the system gives no executable path.
bool GetModuleDir(std::wstring& folder);

// The drive and folder parts of a Windows path, joined: "C:\a\b.exe" gives
// "C:\a\", at any length.
std::wstring FolderOfPath(const std::wstring& path);

// The file name of a Windows path without its last extension: "C:\my.tool.exe"
// gives "my.tool".
std::wstring BaseNameOfPath(const std::wstring& path);
