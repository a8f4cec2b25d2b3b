#pragma once
// Icons of the program's resources and the system's icon size.
#include "framework/Wnd.h"

namespace framework {

struct Size {
    int cx = 0;
    int cy = 0;
};

// The icon resource id at the system's standard icon size; a shared icon that
// is never destroyed. Null when there is none.
IconHandle LoadIconResource(int id);

// The system's standard icon width and height.
Size SystemIconSize();

}  // namespace framework
