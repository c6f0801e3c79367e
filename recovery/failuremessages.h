#pragma once

#include "globals.h"
#include "platform/ui/messagebox.h"
#include "worker.h"

#include <optional>

class QWidget;

namespace recovery {

// The error tables of Recovery's copies; they differ in the conditions each one knows.
enum class Handler {
    DisketteBackup,
    DisketteRestore,
    DatabaseCopy, // A
    PictureCopy,  // B
};

// "Undefined error with error description:" and the description.
QString undefinedError(const QString &description);

// False, after "Drive not ready", when the chosen volume is gone.
bool driveReady(QWidget *window, const QString &root);

// The message box for a failure; stage is CopyStage for the diskette handlers.
ui::Message failureMessage(Handler handler, const Failure &failure,
                           DisketteStep stage = DisketteStep::None);

// True when a restore stopped because its catalogue has a password and none was given.
bool needsPassword(const Failure &failure);
// Asks the user for that password: nothing when the user cancelled.
std::optional<QString> askPassword(QWidget *window, const Failure &failure);

} // namespace recovery
