#pragma once
// The numbers of the catalogue's texts: the base numbers of the English texts
// (a language's offset added gives its text) and the About item's number,
// the one text that is the same in every language.
enum TextNumber : unsigned {
    kAboutItemText = 101,

    kLanguageNameText = 10000,
    kTitleText = 10001,
    kLanguageLabelText = 10002,
    kStep1Text = 10003,
    kStep2Text = 10004,
    kStep3Text = 10005,
    kStep4Text = 10006,
    kStep5Text = 10007,
    kStep6Text = 10008,
    kInstructionsButtonText = 10009,
    kCopyButtonText = 10010,  // also the progress dialog's title
    kExitButtonText = 10011,
    kDocumentNameText = 10012,
    kRemovableDiskText = 10013,
    kErrorCaption = 10014,
    kConfirmCaption = 10015,
    kOpenFailedText = 10016,
    kInsertDriveText = 10017,
    kNotReadyText = 10018,  // the texts from here to kCopyFailedText take one "%s"
    kNotFoundText = 10019,
    kCommandCodeErrorText = 10020,
    kListErrorText = 10021,
    kDiskFullText = 10022,
    kCopyFailedText = 10023,
    kCompletedText = 10024,
    kNotCompletedText = 10025,

    kTextNumberEnd,  // one past the last base number above

    // What became of the stick after a completed copy: one of the first four
    // follows kCompletedText, and each "could not be ejected" one is
    // followed by kEjectYourselfText; kEjectInUseText, when the program
    // itself runs from the stick, by kEjectFromStickText instead.
    kEjectedText = 10100,
    kEjectInUseText = 10101,
    kEjectNotAllowedText = 10102,
    kEjectNoWayText = 10103,
    kEjectYourselfText = 10104,
    kEjectFromStickText = 10105,
    kEjectTextEnd  // one past the last of them
};
