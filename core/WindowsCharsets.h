#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <map>

// Text in the 8-bit character sets a Windows font names by number.

// Windows-1252, the Western set: Latin-1 with printable characters in
// 0x80 to 0x9F. The five codes it leaves out stand for themselves.
QString decodeWindows1252(QByteArrayView bytes);

// Decodes the text of fonts by their character set, keeping one decoder a
// set. Sets Qt has no decoder for, and the Western, default and symbol
// sets, are read as Windows-1252.
class WindowsCharsetDecoder {
public:
    QString decode(QByteArrayView bytes, quint8 charSet);

private:
    std::map<quint8, QStringDecoder> decoders_;
};
