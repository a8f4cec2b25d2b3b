// Icons of the program's own resources at the system's icon size.
#include "platform/win32/WindowsApi.h"

#include "framework/Icon.h"

namespace framework {

IconHandle LoadIconResource(int id) {
    return ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
}

Size SystemIconSize() { return {::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)}; }

}  // namespace framework
