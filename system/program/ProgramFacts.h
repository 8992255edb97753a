#pragma once

#include <QString>

// Facts about the running program, as the about window shows them.
struct ProgramFacts {
    static inline const QString copyright = QStringLiteral("Copyright \u00A9 2026 the Tarn Finder authors");

    QString title;          // "Tarn Finder"
    QString version;        // major.minor of the program's version, "3.0"
    QString fileName;       // the program file's name, without folder and extension
    QString folder;         // the folder that holds the program file
    QString legalCopyright; // copyright
    bool anotherCopyRunning = false;

    // `anotherCopyRunning`: whether another copy held the instance lock when
    // this one started (see InstanceLock).
    static ProgramFacts ofThisProgram(bool anotherCopyRunning);
};
