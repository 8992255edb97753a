/*
 * Derives the names file operations write under and checks where paths lie, as pure byte-string
 * work. cutTo shortens a name without splitting a UTF-8 sequence. freeName and hiddenWorkName use
 * it so that every name they build stays within maxNameLength bytes. isPartialName recognises
 * exactly the shape partialName produces.
 */
#include "core/files/FileOperationRules.h"

#include <algorithm>

namespace FileOperationRules {

namespace {

bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// `bytes` cut to at most `length` bytes, at the start of a UTF-8 sequence.
QByteArray cutTo(const QByteArray &bytes, qsizetype length)
{
    if (length >= bytes.size())
        return bytes;
    if (length <= 0)
        return {};
    // Backs off past continuation bytes so the cut falls just before a lead byte: "aé" is 61 C3
    // A9, and length 2 lands on A9, so the result is "a".
    while (length > 0 && isUtf8Continuation(bytes[length]))
        --length;
    return bytes.left(length);
}

// ".name<tag>TOKEN", the name shortened so that the whole fits.
QByteArray hiddenWorkName(const QByteArray &name, QByteArrayView tag, QByteArrayView token)
{
    // The 1 is the leading dot; with the partial tag and a six-byte token, 255 - 1 - 14 - 6 leaves
    // 234 bytes of name.
    const qsizetype room = maxNameLength - 1 - tag.size() - token.size();
    QByteArray hidden = '.' + cutTo(name, room);
    return hidden.append(tag).append(token);
}

constexpr QByteArrayView partialTag(".tarn-partial-");

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

QByteArray freeName(const QByteArray &name, bool isFolder, const std::function<bool(const QByteArray &)> &isTaken)
{
    const qsizetype dot = isFolder ? -1 : name.lastIndexOf('.');
    // A dot at 0 is a leading dot, not an extension. A folder gets -1, so it never has one.
    const bool hasExtension = dot > 0;
    const QByteArray stem = hasExtension ? name.left(dot) : name;
    const QByteArray extension = hasExtension ? name.mid(dot) : QByteArray();
    for (int counter = 2;; ++counter) {
        const QByteArray suffix = " (" + QByteArray::number(counter) + ')' + extension;
        // The suffix carries the extension, so only the stem is shortened.
        const QByteArray candidate = cutTo(stem, maxNameLength - suffix.size()) + suffix;
        if (!isTaken(candidate))
            return candidate;
    }
}

QByteArray partialName(const QByteArray &name, QByteArrayView token)
{
    return hiddenWorkName(name, partialTag, token);
}

bool isPartialName(QByteArrayView name)
{
    const qsizetype tagAt = name.size() - partialTokenLength - partialTag.size();
    // tagAt < 1 rejects names too short to hold a dot, the tag and a token, before anything is
    // sliced.
    if (tagAt < 1 || name[0] != '.' || name.sliced(tagAt, partialTag.size()) != partialTag)
        return false;
    const QByteArrayView token = name.sliced(tagAt + partialTag.size());
    return std::all_of(token.begin(), token.end(), isLetterOrDigit);
}

QByteArray setAsideName(const QByteArray &name, QByteArrayView token)
{
    return hiddenWorkName(name, ".tarn-replaced-", token);
}

bool isSameOrInside(QByteArrayView path, QByteArrayView folder)
{
    if (!path.startsWith(folder))
        return false;
    // The byte after the prefix must be a '/': "/a/bc" starts with "/a/b" but is not inside it. A
    // folder that already ends in '/', such as "/", needs no such check.
    return path.size() == folder.size() || folder.endsWith('/') || path[folder.size()] == '/';
}

} // namespace FileOperationRules
