#include "ui/CopyResultText.h"

#include "i18n/LangString.h"

CopyResultText CopyResultTextOf(CopyResult result) {
    switch (result) {
    case CR_OK: return {};
    case CR_NO_MEDIA: return {kInsertDriveText, kConfirmCaption};
    case CR_INF_NOT_FOUND: return {kNotFoundText, kErrorCaption};
    case CR_BAD_MODEL:
    case CR_BAD_RECORD: return {kCommandCodeErrorText, kErrorCaption};
    case CR_NO_LIST: return {kListErrorText, kErrorCaption};
    case CR_DISK_FULL: return {kDiskFullText, kErrorCaption};
    default: return {kCopyFailedText, kErrorCaption};
    }
}

std::wstring CompletedText(std::int32_t langOffset, platform::EjectAnswer eject,
                           bool programOnStick) {
    using platform::EjectAnswer;
    TextNumber why = kEjectNoWayText;
    switch (eject) {
    case EjectAnswer::Ejected: why = kEjectedText; break;
    case EjectAnswer::InUse: why = kEjectInUseText; break;
    case EjectAnswer::NotAllowed: why = kEjectNotAllowedText; break;
    case EjectAnswer::NoWay: why = kEjectNoWayText; break;
    }
    std::wstring text =
        LoadLangString(langOffset, kCompletedText) + L"\n" + LoadLangString(langOffset, why);
    // The program's own executable holds the stick: it says so, and that the
    // system's Eject comes after the program is closed.
    if (eject == EjectAnswer::InUse && programOnStick)
        text += L" " + LoadLangString(langOffset, kEjectFromStickText);
    else if (eject != EjectAnswer::Ejected)
        text += L" " + LoadLangString(langOffset, kEjectYourselfText);
    return text;
}
