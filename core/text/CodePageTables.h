#pragma once

#include <QtGlobal>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

class IconvConverter;

// What the single bytes and the double-byte pairs of one iconv encoding
// decode to, asked of the C library's converter once for the whole
// program and shared by every decoder of the encoding, on any thread.
// Filling a table takes hundreds of conversions, more than most texts a
// decoder reads (a font's name, a metafile's caption) cost.
//
// A byte or pair the encoding leaves undefined is U+FFFD; without the
// C library's converter for the encoding, a single byte is its Latin-1
// character and every pair U+FFFD.
class CodePageTables {
public:
    using Row = std::array<char16_t, 256>;

    // The tables of `iconvName`, one of a fixed few names.
    static CodePageTables &of(const char *iconvName);

    ~CodePageTables();
    CodePageTables(const CodePageTables &) = delete;
    CodePageTables &operator=(const CodePageTables &) = delete;

    const Row &singleBytes() const { return singleBytes_; }
    // The characters of `lead` followed by each trail byte; a byte that
    // cannot trail gives U+FFFD. Made on first use.
    const Row &pairRow(uchar lead);

private:
    explicit CodePageTables(const char *iconvName);

    std::mutex converting_; // the converter is for one thread at a time
    std::unique_ptr<IconvConverter> converter_;
    Row singleBytes_;
    std::array<std::atomic<const Row *>, 256> pairRows_{};
    std::array<std::unique_ptr<Row>, 256> ownedRows_;
};
