/*
 * Builds what each byte and byte pair of an iconv encoding decodes to, once per name for the whole
 * program. `of` finds or creates the tables under a lock. The constructor fills the single bytes
 * at once, and pairRow fills a lead's row on first use, publishing it so that later readers need
 * no lock.
 */
#include "core/text/CodePageTables.h"

#include "core/text/IconvConverter.h"

#include <QString>

#include <cstring>
#include <map>
#include <optional>

namespace {

constexpr char16_t undefinedCharacter = 0xFFFD;

// The one UTF-16 unit of a converted character, or U+FFFD.
char16_t singleUnit(const std::optional<QString> &text)
{
    // A failed conversion counts as undefined, and so does a result that is not exactly one unit,
    // such as a surrogate pair.
    return text && text->size() == 1 ? text->at(0).unicode() : undefinedCharacter;
}

bool canTrail(uchar byte)
{
    return byte >= 0x40 && byte != 0x7f && byte != 0xff;
}

struct NameOrder {
    bool operator()(const char *a, const char *b) const { return std::strcmp(a, b) < 0; }
};

} // namespace

CodePageTables &CodePageTables::of(const char *iconvName)
{
    static std::mutex finding;
    // NameOrder compares the names' contents, so equal names at different addresses share one
    // entry. The unique_ptr keeps each table at a fixed address, so references returned earlier
    // stay valid.
    static std::map<const char *, std::unique_ptr<CodePageTables>, NameOrder> tables;
    const std::lock_guard lock(finding);
    std::unique_ptr<CodePageTables> &found = tables[iconvName];
    if (!found)
        found.reset(new CodePageTables(iconvName));
    return *found;
}

// Bytes below 0x80 are ASCII in every code page here, but asking the
// converter keeps the table true to it.
CodePageTables::CodePageTables(const char *iconvName)
    : converter_(std::make_unique<IconvConverter>(iconvName))
{
    if (!converter_->isValid())
        converter_.reset();
    for (int byte = 0; byte < 256; ++byte) {
        const char single = char(byte);
        singleBytes_[byte] = converter_ ? singleUnit(converter_->convert(QByteArrayView(&single, 1))) : char16_t(byte);
    }
}

CodePageTables::~CodePageTables() = default;

const CodePageTables::Row &CodePageTables::pairRow(uchar lead)
{
    // The acquire load pairs with the release store below, so a row seen here is fully filled. The
    // second check under the lock keeps two threads from building the same row.
    if (const Row *row = pairRows_[lead].load(std::memory_order_acquire))
        return *row;
    const std::lock_guard lock(converting_);
    if (const Row *row = pairRows_[lead].load(std::memory_order_relaxed))
        return *row;
    auto row = std::make_unique<Row>();
    for (int trail = 0; trail < 256; ++trail) {
        const char pair[2] = {char(lead), char(trail)};
        (*row)[trail] = converter_ && canTrail(uchar(trail)) ? singleUnit(converter_->convert(QByteArrayView(pair, 2)))
                                                             : undefinedCharacter;
    }
    pairRows_[lead].store(row.get(), std::memory_order_release);
    ownedRows_[lead] = std::move(row);
    return *ownedRows_[lead];
}
