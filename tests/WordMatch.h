#pragma once

// How much of a reference text a text holds, word by word and in order.
//
// A word is a run of letters and digits (marks included), compared case
// and all: letter case is the document's, as \caps and \scaps only change
// how it is drawn. A Han, Hiragana or Katakana character is a word by
// itself, as those scripts put no spaces between words.
#include <QChar>
#include <QHash>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>
#include <vector>

namespace wordmatch {

inline bool standsAlone(char32_t character)
{
    const QChar::Script script = QChar::script(character);
    return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana;
}

inline bool inWord(char32_t character)
{
    return QChar::isLetterOrNumber(character) || QChar::isMark(character);
}

// The text's words as numbers, the same word the same number across calls
// with the same `numbers`.
inline std::vector<int> words(QStringView text, QHash<QString, int> &numbers)
{
    std::vector<int> result;
    QString word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            result.push_back(*numbers.insert(word, numbers.value(word, int(numbers.size()))));
        word.clear();
    };
    for (const char32_t character : text.toUcs4()) {
        if (standsAlone(character)) {
            endWord();
            word = QString::fromUcs4(&character, 1);
            endWord();
        } else if (inWord(character)) {
            word += QString::fromUcs4(&character, 1);
        } else {
            endWord();
        }
    }
    endWord();
    return result;
}

// The length of the longest common subsequence of `a` and `b`, by Myers'
// greedy search in O((N+M)·D) time and O(N+M) memory, D being the number
// of words to delete and insert. Nothing once D would exceed `maxEdits`.
inline std::optional<qsizetype> commonLength(const std::vector<int> &a, const std::vector<int> &b,
                                             qsizetype maxEdits)
{
    qsizetype start = 0;
    qsizetype endA = qsizetype(a.size());
    qsizetype endB = qsizetype(b.size());
    while (start < endA && start < endB && a[start] == b[start])
        ++start;
    while (endA > start && endB > start && a[endA - 1] == b[endB - 1])
        --endA, --endB;
    const qsizetype shared = start + qsizetype(a.size()) - endA;
    const qsizetype n = endA - start;
    const qsizetype m = endB - start;
    const qsizetype limit = std::min(n + m, maxEdits);
    if (limit < 0)
        return std::nullopt;
    // furthest[k + offset]: the furthest x reached on diagonal k = x - y.
    const qsizetype offset = limit + 1;
    std::vector<qsizetype> furthest(std::size_t(2 * limit + 3), 0);
    for (qsizetype edits = 0; edits <= limit; ++edits) {
        for (qsizetype k = -edits; k <= edits; k += 2) {
            const bool down = k == -edits || (k != edits && furthest[k - 1 + offset] < furthest[k + 1 + offset]);
            qsizetype x = down ? furthest[k + 1 + offset] : furthest[k - 1 + offset] + 1;
            qsizetype y = x - k;
            while (x < n && y < m && a[start + x] == b[start + y])
                ++x, ++y;
            furthest[k + offset] = x;
            if (x >= n && y >= m)
                return shared + (n + m - edits) / 2;
        }
    }
    return std::nullopt;
}

} // namespace wordmatch
