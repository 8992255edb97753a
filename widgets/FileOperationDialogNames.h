/*
 * Fixed object names for the file-operation dialogs and their controls, as compile-time Latin-1
 * views. One constant can serve both the code that sets a name and the code that looks it up, so
 * the spelling stays the same on both sides.
 */
#pragma once

#include <QLatin1StringView>

// Object names of the file-operation dialogs and of their buttons, by which
// tests and assistive technology find them.
namespace FileOperationDialogNames {
// One name for each kind of file-operation dialog.
inline constexpr QLatin1StringView confirm{"fileOpConfirm"};
inline constexpr QLatin1StringView conflict{"fileOpConflict"};
inline constexpr QLatin1StringView error{"fileOpError"};
inline constexpr QLatin1StringView permanentDelete{"fileOpPermanentDelete"};
inline constexpr QLatin1StringView progress{"fileOpProgress"};

// Names of the buttons and the apply-to-all check box inside those dialogs.
inline constexpr QLatin1StringView yesButton{"yesButton"};
inline constexpr QLatin1StringView yesToAllButton{"yesToAllButton"};
inline constexpr QLatin1StringView noButton{"noButton"};
inline constexpr QLatin1StringView replaceButton{"replaceButton"};
inline constexpr QLatin1StringView skipButton{"skipButton"};
inline constexpr QLatin1StringView skipAllButton{"skipAllButton"};
inline constexpr QLatin1StringView keepBothButton{"keepBothButton"};
inline constexpr QLatin1StringView cancelButton{"cancelButton"};
inline constexpr QLatin1StringView applyToAllCheck{"applyToAllCheck"};
} // namespace FileOperationDialogNames
