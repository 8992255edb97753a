// Runs one search in the real main window, offscreen, and reports how long
// it took from Search to the count in the status bar, how many rows it
// listed and how much memory the process held before and at its peak.
#include "ProcessMemory.h"
#include "mainwindow/Form1.h"
#include "system/files/FileNameCodec.h"
#include "system/program/LargeBlocks.h"
#include "system/walk/FolderReader.h"
#include "widgets/ListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdio>
#include <sys/resource.h>

namespace {

// Processor time the process has used so far, in milliseconds: user and system.
std::pair<double, double> processorMs()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {ms(usage.ru_utime), ms(usage.ru_stime)};
}

void dumpRows(Form1 &form, const QString &path)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return;
    ListItemCollection &items = form.ListView1->ListItems();
    for (qsizetype i = 1; i <= items.Count(); ++i) {
        const ListItem item = items.Item(i);
        out.write(FileNameCodec::encode(item.SubItems(1) + item.Text()) + '\n');
    }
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
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Folder to search."),
                                    QStringLiteral("dir"));
    const QCommandLineOption named(QStringLiteral("named"), QStringLiteral("Name pattern."), QStringLiteral("pattern"),
                                   QStringLiteral("*.*"));
    const QCommandLineOption text(QStringLiteral("string"), QStringLiteral("Search string."), QStringLiteral("text"));
    const QCommandLineOption caseSensitive(QStringLiteral("case"), QStringLiteral("Case-sensitive."));
    const QCommandLineOption criteria(QStringLiteral("criteria"), QStringLiteral("Criteria mode."));
    const QCommandLineOption dump(QStringLiteral("dump"), QStringLiteral("Write the rows' paths here."),
                                  QStringLiteral("file"));
    parser.addOptions({folder, named, text, caseSensitive, criteria, dump});
    parser.process(app);

    FolderReader::raiseOpenFileLimit();
    Form1 form;
    form.show();
    QCoreApplication::processEvents();
    const long idleKb = statusKb("VmRSS:");

    form.txtDrive->setCurrentText(parser.value(folder));
    form.txtSearch->setText(parser.value(named));
    form.txtSString->setText(parser.value(text));
    form.chkSCase->setChecked(parser.isSet(caseSensitive));
    form.chkSearch[parser.isSet(criteria) ? 1 : 0]->setChecked(true);
    // The fields are drawn before the click, as a user's typing is.
    QCoreApplication::processEvents();

    const auto [userBefore, systemBefore] = processorMs();
    QElapsedTimer timer;
    timer.start();
    form.Command1_Click();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const auto [userAfter, systemAfter] = processorMs();

    const long peakKb = statusKb("VmHWM:");
    std::printf("{\"ms\": %.3f, \"user_ms\": %.0f, \"system_ms\": %.0f, \"rows\": %lld, \"idle_rss_kb\": %ld, "
                "\"peak_rss_kb\": %ld}\n",
                ms, userAfter - userBefore, systemAfter - systemBefore, static_cast<long long>(form.getLVI()), idleKb,
                peakKb);
    if (parser.isSet(dump))
        dumpRows(form, parser.value(dump));
    return 0;
}
