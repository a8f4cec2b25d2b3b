#pragma once
// The parts of a Windows path, on every system.
#include <string>

// The drive and folder parts of a Windows path, joined: "C:\a\b.exe" gives
// "C:\a\", at any length.
std::wstring FolderOfPath(const std::wstring& path);

// The file name of a Windows path without its last extension: "C:\my.tool.exe"
// gives "my.tool".
std::wstring BaseNameOfPath(const std::wstring& path);
