#pragma once

#include "system/desktop/GioObjects.h"

#include <QByteArray>
#include <QString>

namespace FileOps {

// How one step on the file system ended: done, or failed with a GIO error
// code and the words to tell the user.
class StepResult {
public:
    static StepResult done() { return {}; }
    static StepResult failure(int code, const QString &message, int errorNumber = 0);
    static StepResult fromErrno(int errorNumber);
    // Takes over `error`.
    static StepResult fromGError(GError *error);
    static StepResult cancelled();

    // The same failure, said to have happened at `path` unless a place
    // deeper down was named already.
    StepResult located(const QByteArray &path) const;

    bool ok() const { return !failed_; }
    bool is(GIOErrorEnum code) const { return failed_ && code_ == code; }
    bool crossesFileSystems() const;
    const QString &message() const { return message_; }

private:
    bool failed_ = false;
    int code_ = 0;
    int errorNumber_ = 0;
    QString message_;
    bool located_ = false;
};

} // namespace FileOps
