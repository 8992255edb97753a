// Renders every metafile of a folder the way the picture loader does (read
// the bytes, draw them onto a white QImage), and against it replays the
// same drawing from a QPicture recorded of the renderer's painter: the
// primitives straight onto a QPainter, with nothing to read or decide, the
// yardstick. The two alternate, a batch of each per pair, so the ratio of
// a pair compares neighbours in time. Prints one JSON line a file.
//   wmf-corpus-bench FOLDER [--pairs N]
#include "core/formats/wmf/WmfPicture.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each side of a pair runs long enough for the clock to see it.
constexpr double batchMs = 20.0;

double batchTime(const std::function<void()> &draw, int repeats)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeats; ++i)
        draw();
    return double(timer.nsecsElapsed()) / 1e6 / repeats;
}

int repeatsFor(const std::function<void()> &draw)
{
    const double once = batchTime(draw, 1);
    return std::clamp(int(batchMs / std::max(once, 0.001)), 1, 10000);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measure(const QString &path, int pairs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    const std::optional<WmfPicture> read = WmfPicture::read(bytes);
    if (!read) {
        std::printf("{\"file\": \"%s\", \"unread\": true}\n", qPrintable(QFileInfo(path).fileName()));
        return;
    }
    const QSize size = read->size();
    QPicture recording;
    {
        QPainter painter(&recording);
        read->render(painter);
    }
    const auto render = [&] { WmfPicture::read(bytes)->drawnOnWhite(size); };
    const auto replay = [&] {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        recording.play(&painter);
    };
    const int renderRepeats = repeatsFor(render);
    const int replayRepeats = repeatsFor(replay);
    std::vector<double> ours, direct, ratios;
    for (int pair = 0; pair < pairs; ++pair) {
        ours.push_back(batchTime(render, renderRepeats));
        direct.push_back(batchTime(replay, replayRepeats));
        ratios.push_back(ours.back() / direct.back());
    }
    std::printf("{\"file\": \"%s\", \"width\": %d, \"height\": %d, \"ours_ms\": %.4f, \"direct_ms\": %.4f,"
                " \"ratio\": %.3f, \"lowest\": %.3f, \"highest\": %.3f}\n",
                qPrintable(QFileInfo(path).fileName()), size.width(), size.height(), median(ours), median(direct),
                median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The folder of metafiles."));
    const QCommandLineOption pairs(QStringLiteral("pairs"), QStringLiteral("Pairs a file (9)."), QStringLiteral("n"),
                                   QStringLiteral("9"));
    parser.addOption(pairs);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QDir folder(parser.positionalArguments().first());
    const QStringList names = folder.entryList({QStringLiteral("*.wmf"), QStringLiteral("*.WMF")}, QDir::Files,
                                               QDir::Name);
    for (const QString &name : names)
        measure(folder.filePath(name), std::max(1, parser.value(pairs).toInt()));
    return 0;
}
