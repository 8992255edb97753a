#pragma once

#include <QStringView>

// Reads the number at the start of a criteria text, the way the size value
// box is read: blanks, tabs and line feeds are skipped wherever they stand;
// an optional sign, digits, a point as decimal separator (whatever the
// locale) and an optional exponent (E or D, optional sign, digits) are read;
// the first other character ends the number. "&H" and "&O" introduce a
// hexadecimal and an octal whole number. Text that does not begin with a
// number reads as 0. A number too large for a double reads as +/-infinity.
double readLeadingNumber(QStringView text);
