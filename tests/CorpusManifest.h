#pragma once

// The manifest of a corpus of outside files (tests/data/<format>/corpus.tsv)
// and the table the corpus tests print when TARN_CORPUS_TABLE is set.
//
// A manifest line is tab-separated: the file's name, its limits (one
// column each, as the format's test defines them), the tolerance allowed
// on every limit, and a note. Lines starting with '#' and empty lines are
// left out. A limit is the file's score when it was last raised: a test
// fails when a file scores worse by more than the tolerance, and passes
// with better scores, which should then be written in as the new limit.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

#include <cstdio>

struct CorpusEntry {
    QList<double> limits;
    double tolerance = 0;
    QString note;
};

struct CorpusManifest {
    QMap<QString, CorpusEntry> entries;
    QStringList errors;
};

inline QString corpusFolder(const QString &format)
{
    return QStringLiteral(TARN_CORPUS_DIR "/") + format;
}

// The corpus's files of one extension (".rtf"), by name.
inline QStringList corpusFiles(const QString &format, const QString &extension)
{
    return QDir(corpusFolder(format)).entryList({QLatin1Char('*') + extension}, QDir::Files, QDir::Name);
}

inline CorpusManifest readCorpusManifest(const QString &format, qsizetype limitCount)
{
    CorpusManifest manifest;
    QFile file(corpusFolder(format) + QStringLiteral("/corpus.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        manifest.errors << QStringLiteral("cannot read %1").arg(file.fileName());
        return manifest;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QString &line = lines[number];
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        CorpusEntry entry;
        bool numbersRead = fields.size() >= limitCount + 2;
        for (qsizetype column = 1; numbersRead && column <= limitCount; ++column)
            entry.limits.append(fields[column].toDouble(&numbersRead));
        if (numbersRead)
            entry.tolerance = fields[limitCount + 1].toDouble(&numbersRead);
        if (!numbersRead) {
            manifest.errors << QStringLiteral("line %1 is not: name, %2 limits, tolerance, note")
                                   .arg(number + 1)
                                   .arg(limitCount);
            continue;
        }
        entry.note = fields.mid(limitCount + 2).join(QLatin1Char(' '));
        manifest.entries.insert(fields[0], entry);
    }
    return manifest;
}

// What keeps the manifest from describing the corpus: its unreadable
// lines, files it lacks or names that are no file, files without a
// reference. Empty when it describes the corpus.
inline QStringList manifestFaults(const CorpusManifest &manifest, const QString &format, const QString &extension,
                                  const QString &referenceExtension)
{
    QStringList faults = manifest.errors;
    const QStringList files = corpusFiles(format, extension);
    for (const QString &name : files) {
        if (!manifest.entries.contains(name))
            faults << name + QStringLiteral(" is not in the manifest");
        if (!QFile::exists(corpusFolder(format) + QLatin1Char('/') + name.chopped(extension.size()) + referenceExtension))
            faults << name + QStringLiteral(" has no reference");
    }
    for (const QString &name : manifest.entries.keys()) {
        if (!files.contains(name))
            faults << name + QStringLiteral(" is in the manifest but not in the corpus");
    }
    return faults;
}

// A row for each file of the manifest, its name in column "name".
inline void addManifestRows(const CorpusManifest &manifest)
{
    QTest::addColumn<QString>("name");
    for (const QString &name : manifest.entries.keys())
        QTest::newRow(qPrintable(name)) << name;
}

inline bool corpusTableWanted()
{
    return qEnvironmentVariableIsSet("TARN_CORPUS_TABLE");
}

// Prints the header and then each row as it is added, so that the table
// stands together after QtTest's own lines.
class CorpusTable {
public:
    explicit CorpusTable(QString header) : header_(std::move(header)) {}

    void add(const QString &row) { rows_ << row; }

    void print() const
    {
        if (rows_.isEmpty())
            return;
        std::fprintf(stdout, "\n%s\n", qPrintable(header_));
        for (const QString &row : rows_)
            std::fprintf(stdout, "%s\n", qPrintable(row));
        std::fflush(stdout);
    }

private:
    QString header_;
    QStringList rows_;
};
