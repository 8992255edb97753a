#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File names on Linux are bytes, usually UTF-8. A name that is not valid
// UTF-8 must still be shown and must still reach its file, so every byte
// outside a valid sequence becomes the lone surrogate U+DC80 + (byte - 0x80)
// in the text form (no valid UTF-8 decodes to such a code), and encoding
// turns it back into that byte. The text form is exact; displayText() is
// what a person reads.
namespace FileNameCodec {

QString decode(QByteArrayView bytes);
QByteArray encode(const QString &text);

// The text form with every escaped byte shown as U+FFFD.
QString displayText(const QString &text);

} // namespace FileNameCodec
