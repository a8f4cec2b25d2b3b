#pragma once
// Dialog templates as plain data, made at build time from the DIALOGEX blocks
// of ui/ui.rc, and the dialog-unit arithmetic that places them. Styles keep
// the values of the resource compiler, so the generator and the Qt windows
// read the same bits.
#include <cstdint>

namespace framework::qt {

namespace style {
constexpr std::uint32_t Popup = 0x80000000;
constexpr std::uint32_t Child = 0x40000000;
constexpr std::uint32_t Visible = 0x10000000;
constexpr std::uint32_t Disabled = 0x08000000;
constexpr std::uint32_t Caption = 0x00C00000;
constexpr std::uint32_t Border = 0x00800000;
constexpr std::uint32_t VScroll = 0x00200000;
constexpr std::uint32_t SysMenu = 0x00080000;
constexpr std::uint32_t Group = 0x00020000;
constexpr std::uint32_t TabStop = 0x00010000;
constexpr std::uint32_t DialogFixedSys = 0x0008;
constexpr std::uint32_t DialogSetFont = 0x0040;
constexpr std::uint32_t DialogModalFrame = 0x0080;
constexpr std::uint32_t StaticAlignMask = 0x001F;  // SS_LEFT 0, SS_CENTER 1, SS_RIGHT 2, SS_ICON 3
constexpr std::uint32_t StaticCenter = 0x0001;
constexpr std::uint32_t StaticRight = 0x0002;
constexpr std::uint32_t StaticIcon = 0x0003;
constexpr std::uint32_t StaticNoPrefix = 0x0080;
constexpr std::uint32_t StaticCenterImage = 0x0200;
constexpr std::uint32_t ButtonDefault = 0x0001;
constexpr std::uint32_t ComboSimple = 0x0001;
constexpr std::uint32_t ComboDropDownList = 0x0003;
constexpr std::uint32_t ExAppWindow = 0x00040000;
}  // namespace style

enum class ControlKind { Static, Button, ComboBox, Progress };

// A rectangle in dialog units: origin and size, as a template gives it.
struct UnitRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct ControlTemplate {
    ControlKind kind;
    int id;
    const wchar_t* text;
    int imageId;  // the icon of an SS_ICON static; 0 otherwise
    UnitRect units;
    std::uint32_t style;
};

struct DialogTemplate {
    int id;
    const wchar_t* caption;
    UnitRect units;  // the client area
    std::uint32_t style;
    const ControlTemplate* controls;
    int controlCount;
};

// The template made from ui/ui.rc, or null.
const DialogTemplate* FindDialogTemplate(int id);
// The name of icon id's image (its file name without extension), or null.
const wchar_t* IconName(int id);

// The dialog's base units: the font's average character width and height
// in pixels.
struct BaseUnits {
    int x;
    int y;
};

// The average character width as Windows takes it: the width of the 52
// letters A-Z and a-z, divided by 26, halved and rounded.
constexpr int AverageCharWidth(int widthOfAlphabet) { return (widthOfAlphabet / 26 + 1) / 2; }

// Dialog units as pixels: x * base.x / 4 and y * base.y / 8, rounded to the
// nearest pixel as MulDiv does.
constexpr int HorizontalPixels(int units, BaseUnits base) {
    return (2 * units * base.x + (units < 0 ? -4 : 4)) / 8;
}
constexpr int VerticalPixels(int units, BaseUnits base) {
    return (2 * units * base.y + (units < 0 ? -8 : 8)) / 16;
}

}  // namespace framework::qt
