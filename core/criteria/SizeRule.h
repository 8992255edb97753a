#pragma once

#include <QStringView>
#include <QtGlobal>

// The size criterion of a search: a comparison chosen by its text, a limit
// in bytes and a file length. Pure, so the rule can be tested on its own.
namespace SizeRule {

// The limit in bytes for a value read from the size box and the index of
// the chosen unit (0 bytes, 1 kb, 2 mb; -1 no choice). Units are powers of
// 1000, not 1024.
double limitInBytes(double value, int unitIndex);

// The length with every digit after the first replaced by 0 (34567 gives
// 30000), which is what "equal to" compares: same number of digits and
// same leading digit.
qint64 roundedLength(qint64 length);

// Whether the comparison `mode` looks at the length at all.
bool comparesLength(QStringView mode);

// Whether a file of `length` bytes passes the comparison whose lower-cased,
// trimmed text is `mode` ("", "at most", "at least", "equal to"; any other
// text lets every file pass).
bool passes(QStringView mode, double limit, qint64 length);

} // namespace SizeRule
