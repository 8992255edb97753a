/*
 * Builds the about window's facts from the build's version macro and from the path of the running
 * executable.
 */
#include "system/program/ProgramFacts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVersionNumber>

ProgramFacts ProgramFacts::ofThisProgram(bool anotherCopyRunning)
{
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(TARN_FINDER_VERSION));
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return {QStringLiteral("Tarn Finder"),
            QStringLiteral("%1.%2").arg(version.majorVersion()).arg(version.minorVersion()),
            program.completeBaseName(),
            program.absolutePath(),
            copyright,
            anotherCopyRunning};
}
