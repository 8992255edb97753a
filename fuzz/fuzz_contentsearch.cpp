// libFuzzer entry point for the content test's stream: the input is a
// chunk size, a mode, a text to find and the bytes of a file. Whatever the
// chunk size, the answer must be the one a single read gives; for UTF-8
// text it must also be where the plain reference decoder finds the text,
// lower-cased when ignoring case.
#include "ReferenceUtf8.h"
#include "core/search/ByteSource.h"
#include "core/search/ContentSearch.h"
#include "core/text/SimpleLower.h"
#include "core/text/TextDecoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A file held in memory.
class MemorySource : public ByteSource {
public:
    MemorySource(const char *bytes, qsizetype size)
        : bytes_(bytes)
        , size_(size)
    {
    }

    qsizetype read(char *buffer, qsizetype capacity) override
    {
        const qsizetype got = readAt(offset_, buffer, capacity);
        offset_ += got;
        return got;
    }
    qsizetype readAt(qint64 offset, char *buffer, qsizetype capacity) override
    {
        const qsizetype got = qsizetype(std::clamp<qint64>(size_ - offset, 0, capacity));
        std::memcpy(buffer, bytes_ + offset, size_t(got));
        return got;
    }
    void restart() override { offset_ = 0; }
    bool failed() const override { return false; }

private:
    const char *bytes_;
    qsizetype size_;
    qint64 offset_ = 0;
};

ContentOutcome search(const ContentQuery &query, qsizetype chunkSize, const char *bytes, qsizetype size)
{
    ContentSearch search(query, chunkSize);
    MemorySource file(bytes, size);
    return search.test(file);
}

// 1-based position of `needle` in `text`, 0 when absent.
qint64 referencePosition(const std::vector<char32_t> &text, const std::vector<char32_t> &needle)
{
    const auto at = std::search(text.begin(), text.end(), needle.begin(), needle.end());
    return at == text.end() ? 0 : qint64(at - text.begin()) + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const qsizetype chunkSize = 4 + data[0] % 61;
    ContentQuery query;
    query.ignoreCase = data[1] & 1;
    query.criteria = data[1] & 2;
    const auto *rest = reinterpret_cast<const char *>(data + 2);
    const qsizetype restSize = qsizetype(size - 2);
    const auto *split = static_cast<const char *>(std::memchr(rest, '\0', size_t(restSize)));
    const qsizetype needleSize = split ? split - rest : restSize;
    const QString needle = decodeUtf8(QByteArrayView(rest, needleSize));
    query.text = query.ignoreCase ? simpleLower(needle) : needle;
    if (query.text.isEmpty())
        return 0;
    const char *file = rest + std::min(needleSize + 1, restSize);
    const qsizetype fileSize = restSize - (file - rest);

    const ContentOutcome whole = search(query, ContentSearch::defaultChunkSize, file, fileSize);
    const ContentOutcome chunked = search(query, chunkSize, file, fileSize);
    if (whole.readable != chunked.readable || whole.found != chunked.found)
        std::abort();

    const bool marked = detectEncodingMark(QByteArrayView(file, std::min<qsizetype>(fileSize, 3))).length > 0;
    if (!query.criteria && !marked) {
        const auto *fileBytes = reinterpret_cast<const unsigned char *>(file);
        std::vector<char32_t> text = referenceUtf8(fileBytes, size_t(fileSize));
        std::vector<char32_t> wanted = referenceUtf8(reinterpret_cast<const unsigned char *>(rest), size_t(needleSize));
        if (query.ignoreCase) {
            const SimpleLowerTable &lower = SimpleLowerTable::shared();
            for (std::vector<char32_t> *characters : {&text, &wanted})
                std::transform(characters->begin(), characters->end(), characters->begin(),
                               [&lower](char32_t c) { return lower(c); });
        }
        if (whole.found != referencePosition(text, wanted))
            std::abort();
    }
    return 0;
}
