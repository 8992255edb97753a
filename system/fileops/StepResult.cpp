/*
 * Builds failures from errno values and GErrors, maps both to GIO error codes and words for the
 * user, and keeps the raw errno when there is one, so crossesFileSystems can recognize EXDEV.
 */
#include "system/fileops/StepResult.h"

#include <cerrno>

namespace FileOps {

StepResult StepResult::failure(int code, const QString &message, int errorNumber)
{
    StepResult result;
    result.failed_ = true;
    result.code_ = code;
    result.message_ = message;
    result.errorNumber_ = errorNumber;
    return result;
}

StepResult StepResult::fromErrno(int errorNumber)
{
    // g_io_error_from_errno supplies the GIO code and g_strerror the text.
    return failure(g_io_error_from_errno(errorNumber), QString::fromUtf8(g_strerror(errorNumber)), errorNumber);
}

StepResult StepResult::fromGError(GError *error)
{
    // Errors from other domains become G_IO_ERROR_FAILED, so is() matches only GIO codes. The
    // message is copied before the error is freed.
    const int code = error->domain == G_IO_ERROR ? error->code : G_IO_ERROR_FAILED;
    // errorNumber stays 0, so a GError never counts as crossing file systems.
    const StepResult result = failure(code, QString::fromUtf8(error->message));
    g_error_free(error);
    return result;
}

StepResult StepResult::cancelled()
{
    return failure(G_IO_ERROR_CANCELLED, QStringLiteral("Cancelled."));
}

StepResult StepResult::located(const QByteArray &path) const
{
    // The innermost path wins: a nested failure reads "a/b: Permission denied", and outer callers
    // do not prefix "a" again. Success returns unchanged.
    if (ok() || located_)
        return *this;
    StepResult result = *this;
    result.message_ = QStringLiteral("%1: %2").arg(QString::fromUtf8(path), message_);
    result.located_ = true;
    return result;
}

bool StepResult::crossesFileSystems() const
{
    return errorNumber_ == EXDEV;
}

} // namespace FileOps
