#include "platform/Text.h"

#include "platform/win32/WindowsApi.h"

namespace platform {

std::wstring WidenAnsi(std::string_view narrow) {
    if (narrow.empty()) return {};
    const int length = static_cast<int>(narrow.size());
    const int wideLength =
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, narrow.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, narrow.data(), length, wide.data(), wideLength);
    return wide;
}

}  // namespace platform
