// Opens one file the way a user does, by a double click on its row in the
// result list of the real main window (offscreen), and reports how long it
// took until the viewer's first screen was drawn, until its caret was
// placed on the match and drawn, and until the whole file was indexed, and
// how much memory the process held before and at its peak. With --sought
// the row was found by that text, whose occurrences the viewer marks; with
// --f3 it then also times F3, from the key to the caret on the next
// occurrence, drawn. With --decode it reads and decodes the file into one
// QString instead.
#include "ProcessMemory.h"
#include "core/text/SimpleLower.h"
#include "core/text/TextDecoding.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Search1.h"
#include "system/files/FileBytes.h"
#include "system/files/FileNameCodec.h"
#include "system/program/LargeBlocks.h"
#include "viewer/frmView.h"
#include "widgets/ListView.h"
#include "widgets/PlainTextFile.h"
#include "widgets/PlainTextView.h"
#include "widgets/RichTextBox.h"
#include "widgets/SelectableTextArea.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

double decodeMs(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    const std::optional<QByteArray> bytes = readFileBytes(FileNameCodec::encode(path));
    const QString text = decodeText(bytes.value_or(QByteArray()));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::fprintf(stderr, "decoded %lld characters\n", static_cast<long long>(text.size()));
    return ms;
}

struct ViewTimes {
    double f3Ms;
    double firstScreenMs;
    double caretMs;
    double indexedMs;
    double worstTickMs; // while indexing, see TickProbe
    qint64 indexBytes;
    qint64 segments;
};

// The window's answer while the index is built: every 10 ms the view is
// drawn again, as an animation or a user's scrolling would have it, and
// the longest time between two such ticks is kept.
class TickProbe {
public:
    explicit TickProbe(QWidget *view)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, view] {
            worstMs_ = std::max(worstMs_, double(sinceLast_.nsecsElapsed()) / 1e6);
            view->repaint();
            sinceLast_.start();
        });
        sinceLast_.start();
        timer_.start();
    }

    double worstMs() const { return worstMs_; }

private:
    QTimer timer_;
    QElapsedTimer sinceLast_;
    double worstMs_ = 0;
};

// The plain-text view goes on indexing after the first screen; the events
// of the window are handled meanwhile, as a user's would be.
ViewTimes view(Form1 &form, const QString &path, qint64 position)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    form.ListView1->ListItems().Add(
        ResultRow{path.mid(slash + 1), path.left(slash + 1), 0, 0, ResultRow::Finding::Position, position});
    form.ListView1->ListItems().Count();
    form.ListView1->selectAll();
    QElapsedTimer timer;
    timer.start();
    form.ListView1_DblClick();
    frmView *viewer = Search1::lastViewer;
    RichTextBox *text = viewer->RichTextBox1;
    viewer->repaint();
    text->repaint();
    ViewTimes times{0, double(timer.nsecsElapsed()) / 1e6, 0, 0, 0, 0, 0};
    const auto indexing = [text] { return text->plainTextFile() && text->plainTextFile()->indexing(); };
    // The window learns that the index is whole a moment after the job
    // ends, and only then puts the caret on a match near the end.
    bool wholeIndexShown = !indexing();
    if (PlainTextFile *file = text->plainTextFile())
        QObject::connect(file, &PlainTextFile::indexed, file, [&] { wholeIndexShown = !indexing(); });
    const TickProbe probe(text->plainTextView()->viewport());
    while (text->SelStart() != position - 1 && !wholeIndexShown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    text->repaint();
    times.caretMs = double(timer.nsecsElapsed()) / 1e6;
    while (indexing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    times.indexedMs = double(timer.nsecsElapsed()) / 1e6;
    times.worstTickMs = probe.worstMs();
    const PlainTextDocument &document = text->plainTextView()->document();
    times.indexBytes = document.index().memoryBytes();
    times.segments = document.segmentCount();
    std::fprintf(stderr, "caret at %lld\n", static_cast<long long>(text->SelStart()));
    return times;
}

// F3 in the view, from the key until the caret on the next occurrence is
// drawn.
double timeF3(RichTextBox *text)
{
    SelectableTextArea *view = text->textView();
    bool ended = false;
    QObject::connect(view, &SelectableTextArea::searchEnded, [&ended] { ended = true; });
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    text->repaint();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::fprintf(stderr, "F3 put the caret at %lld\n", static_cast<long long>(text->SelStart()));
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program itself starts.
    LargeBlocks::returnToSystemWhenFreed();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The file to open."));
    const QCommandLineOption position(QStringLiteral("position"), QStringLiteral("The match's Pos."),
                                      QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption decode(QStringLiteral("decode"), QStringLiteral("Only read and decode the file."));
    const QCommandLineOption sought(QStringLiteral("sought"), QStringLiteral("The text the row was found by."),
                                    QStringLiteral("text"));
    const QCommandLineOption f3(QStringLiteral("f3"), QStringLiteral("Also time F3 to the next occurrence."));
    parser.addOptions({position, decode, sought, f3});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString path = parser.positionalArguments().first();

    Form1 form;
    form.show();
    QCoreApplication::processEvents();
    const long idleKb = statusKb("VmRSS:");
    if (parser.isSet(decode)) {
        const double ms = decodeMs(path);
        std::printf("{\"ms\": %.3f, \"idle_rss_kb\": %ld, \"peak_rss_kb\": %ld}\n", ms, idleKb, statusKb("VmHWM:"));
        return 0;
    }
    if (parser.isSet(sought))
        form.ListView1->setSearchedText({simpleLower(parser.value(sought)), true, false});
    ViewTimes times = view(form, path, parser.value(position).toLongLong());
    if (parser.isSet(f3))
        times.f3Ms = timeF3(Search1::lastViewer->RichTextBox1);
    std::printf("{\"ms\": %.3f, \"f3_ms\": %.3f, \"first_ms\": %.3f, \"indexed_ms\": %.3f, \"worst_tick_ms\": %.3f, "
                "\"index_bytes\": %lld, \"segments\": %lld, \"idle_rss_kb\": %ld, \"peak_rss_kb\": %ld}\n",
                times.caretMs, times.f3Ms, times.firstScreenMs, times.indexedMs, times.worstTickMs,
                static_cast<long long>(times.indexBytes), static_cast<long long>(times.segments), idleKb,
                statusKb("VmHWM:"));
    return 0;
}
