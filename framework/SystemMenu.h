#pragma once
// The window's system menu (the menu of its title bar).
#include <string>

namespace platform {

using MenuHandle = void*;

}  // namespace platform

class CSystemMenu {
public:
    explicit CSystemMenu(platform::MenuHandle menu) : m_hMenu(menu) {}
    bool IsValid() const { return m_hMenu != nullptr; }
    bool AppendSeparator();
    bool AppendItem(unsigned command, const std::wstring& text);

private:
    platform::MenuHandle m_hMenu;
};
