#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Text in an encoding Qt does not know, turned into UTF-16 by the C
// library's iconv. This is the only place that uses iconv, and
// CodePageTables the only one that uses this: everything else asks a
// CodePageDecoder.
//
// One converter is for one thread at a time.
class IconvConverter {
public:
    // `encoding`: an iconv name such as "CP1251".
    explicit IconvConverter(const char *encoding);
    ~IconvConverter();
    IconvConverter(const IconvConverter &) = delete;
    IconvConverter &operator=(const IconvConverter &) = delete;

    bool isValid() const;

    // The text of `bytes`, which must be whole characters; nothing when any
    // of them is not valid in the encoding.
    std::optional<QString> convert(QByteArrayView bytes) const;

private:
    void *handle_; // an iconv_t, kept out of this header
};
