#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

// The naming and answering rules the file-operation service follows. They
// touch no file system, so they can be checked on their own.
namespace FileOperationRules {

// The longest file name Linux file systems take, in bytes.
constexpr qsizetype maxNameLength = 255;

// The first of "name (2).ext", "name (3).ext", ... that `isTaken` lets
// through. A folder name, or a name whose only dot leads it (".profile"),
// has no extension. The stem is shortened, never cutting a UTF-8
// sequence, so that the result fits in maxNameLength.
QByteArray freeName(const QByteArray &name, bool isFolder, const std::function<bool(const QByteArray &)> &isTaken);

// The hidden name a copy is written under until it is complete:
// ".name.tarn-partial-TOKEN", the name shortened to fit.
QByteArray partialName(const QByteArray &name, QByteArrayView token);

// Whether `name` has the form partialName gives, with a token of
// partialTokenLength letters and digits.
bool isPartialName(QByteArrayView name);
constexpr qsizetype partialTokenLength = 6;

// The hidden name an existing folder takes while its replacement is put in
// its place: ".name.tarn-replaced-TOKEN".
QByteArray setAsideName(const QByteArray &name, QByteArrayView token);

// Whether the absolute, normalised `path` is `folder` or lies below it.
bool isSameOrInside(QByteArrayView path, QByteArrayView folder);

enum class ConflictChoice { Replace, Skip, KeepBoth, Cancel };
enum class PermanentDeleteChoice { Delete, Keep, Cancel };
enum class ErrorChoice { Skip, Cancel };

template <typename Choice>
struct Answer {
    Choice choice;
    bool forAll = false;
};

// The answer a user gave "for all", which then stands for the rest of the
// request. Cancel ends the request, so it never stands.
template <typename Choice>
class StandingAnswer {
public:
    std::optional<Choice> choice() const { return choice_; }

    void record(Answer<Choice> answer)
    {
        if (answer.forAll && answer.choice != Choice::Cancel)
            choice_ = answer.choice;
    }

private:
    std::optional<Choice> choice_;
};

} // namespace FileOperationRules
