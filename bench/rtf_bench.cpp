// Reads one document and reports how long it took, for bench/rtf.py: an
// RTF file through readRtf into the viewer's compact document, or with
// --html an HTML file through QTextDocument::setHtml, the yardstick. The
// file's bytes are read before the clock starts.
//   rtf-bench FILE [--html]
#include "core/formats/rtf/RtfReader.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <utility>

namespace {

// Gives the time and the characters read.
std::pair<double, int> read(const QByteArray &bytes, bool html)
{
    QElapsedTimer timer;
    timer.start();
    if (html) {
        QTextDocument document;
        document.setHtml(QString::fromUtf8(bytes));
        return {double(timer.nsecsElapsed()) / 1e6, document.characterCount()};
    }
    const RtfReadResult result = readRtf(bytes);
    return {double(timer.nsecsElapsed()) / 1e6, result.document.characterCount()};
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The document to read."));
    const QCommandLineOption html(QStringLiteral("html"), QStringLiteral("Read HTML with QTextDocument::setHtml."));
    parser.addOption(html);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    QFile file(parser.positionalArguments().first());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file.fileName()));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const auto [ms, characters] = read(bytes, parser.isSet(html));
    std::printf("{\"ms\": %.3f, \"characters\": %d}\n", ms, characters);
    return 0;
}
