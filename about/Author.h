#pragma once

#include <QString>
#include <QStringList>

// The author's contact details shown by the about window: the project's
// own placeholders.
namespace Author {

inline const QString name = QStringLiteral("Alex Example");
inline const QStringList postalAddress = {QStringLiteral("Tarn Finder project"), QStringLiteral("1 Example Road"),
                                          QStringLiteral("Example Town")};
inline const QString telephone = QStringLiteral("Phone: +1 555 0100");
inline const QString mail = QStringLiteral("authors@example.org");
inline const QString web = QStringLiteral("https://www.example.org/tarn-finder");

} // namespace Author
