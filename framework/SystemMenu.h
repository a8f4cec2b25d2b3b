#pragma once
// The window's system menu (the menu of its title bar).
#include <string>

namespace framework {

using MenuHandle = void*;

}  // namespace framework

class CSystemMenu {
public:
    explicit CSystemMenu(framework::MenuHandle menu) : m_hMenu(menu) {}
    bool IsValid() const { return m_hMenu != nullptr; }
    bool AppendSeparator();
    bool AppendItem(unsigned command, const std::wstring& text);

private:
    framework::MenuHandle m_hMenu;
};
