#include "core/results/ResultExport.h"

#include "core/results/ResultText.h"
#include "core/text/EscapedBytes.h"
#include "core/text/TextDecoding.h"

#include <QDateTime>

#include <algorithm>

namespace ResultExport {

namespace {

// CSV is text, so a byte of a name that is not valid UTF-8 is written as
// "\xNN" (two upper-case hex digits), and a backslash of the name as "\\"
// so that the escape stays unambiguous and the exact name can be read back.
QString escapedName(QStringView name)
{
    QString text;
    text.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (isEscapedByteAt(name, i))
            text += QStringLiteral("\\x") + QString::number(byteOfEscape(name[i].unicode()), 16).toUpper();
        else if (name[i] == u'\\')
            text += QStringLiteral("\\\\");
        else
            text += name[i];
    }
    return text;
}

QString csvField(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return special.contains(c); }))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString isoTime(qint64 modifiedMs)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(modifiedMs);
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

QByteArray csvRecord(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(csvField(field));
    return quoted.join(u',').toUtf8() + "\r\n";
}

} // namespace

QByteArray csv(const QList<ResultRow> &rows)
{
    QByteArray text = csvRecord({QStringLiteral("Name"), QStringLiteral("Folder"), QStringLiteral("Size (bytes)"),
                                 QStringLiteral("Modified"), QStringLiteral("Result")});
    for (const ResultRow &row : rows) {
        text += csvRecord({escapedName(row.name), escapedName(row.folder), QString::number(row.size),
                           isoTime(row.modifiedMs), ResultText::resultText(row)});
    }
    return text;
}

QByteArray pathList(const QList<ResultRow> &rows)
{
    QByteArray text;
    for (const ResultRow &row : rows)
        text += encodeUtf8(ResultText::fullPath(row)) + '\n';
    return text;
}

QByteArray written(Format format, const QList<ResultRow> &rows)
{
    return format == Format::Csv ? csv(rows) : pathList(rows);
}

} // namespace ResultExport
