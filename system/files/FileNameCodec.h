#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File names on Linux are bytes, usually UTF-8. A name that is not valid
// UTF-8 must still be shown and must still reach its file, so its text form
// escapes every byte outside a valid sequence (see core/EscapedBytes.h),
// and encoding turns each escape back into its byte. The text form is
// exact; displayText() is what a person reads.
namespace FileNameCodec {

QString decode(QByteArrayView bytes);
QByteArray encode(const QString &text);

// The text form with every escaped byte shown as U+FFFD.
QString displayText(const QString &text);

} // namespace FileNameCodec
