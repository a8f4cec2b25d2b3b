#pragma once
// Where the minimised window draws its icon: centred in the client area,
// rounding as the signed division of C++ does (towards zero).

struct IconOrigin {
    int x;
    int y;
};

constexpr IconOrigin MinimisedIconOrigin(int clientWidth, int clientHeight, int iconWidth,
                                         int iconHeight) {
    return {(clientWidth - iconWidth + 1) / 2, (clientHeight - iconHeight + 1) / 2};
}
