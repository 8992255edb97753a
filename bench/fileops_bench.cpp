// Runs one request through the real file-operation service with nobody
// watching, for bench/fileops.py to time against cp, mv and gio trash:
//   fileops_bench copy|move DESTINATION SOURCE...
//   fileops_bench trash SOURCE...
// Errors are printed and skipped; name conflicts are skipped.
#include "system/fileops/GioFileOperationService.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

using namespace FileOperationRules;

namespace {

// Answers every question the service asks without a person: deletes are confirmed, conflicts are
// skipped, files that cannot be trashed are kept, and errors are printed, counted and skipped.
class UnattendedUi : public FileOperationUi {
public:
    bool confirmDelete(const QList<QByteArray> &, bool) override { return true; }
    Answer<ConflictChoice> askConflict(const FileConflict &) override { return {ConflictChoice::Skip, true}; }
    Answer<PermanentDeleteChoice> askPermanentDelete(const QByteArray &path, const QString &reason) override
    {
        std::fprintf(stderr, "not trashed: %s: %s\n", path.constData(), qPrintable(reason));
        return {PermanentDeleteChoice::Keep};
    }
    Answer<ErrorChoice> reportError(FileOperationRequest::Operation, const QByteArray &path, const QString &reason,
                                    bool) override
    {
        std::fprintf(stderr, "failed: %s: %s\n", path.constData(), qPrintable(reason));
        // The count decides main's exit status.
        ++errors;
        return {ErrorChoice::Skip};
    }
    // The callback given to beginProgress is dropped, so nothing cancels the run.
    void beginProgress(FileOperationRequest::Operation, std::function<void()>) override {}
    void updateProgress(const FileOperationProgress &) override {}
    void endProgress() override {}

    int errors = 0;
};

int usage()
{
    std::fprintf(stderr,
                 "usage: fileops_bench copy|move DESTINATION SOURCE...\n"
                 "       fileops_bench trash SOURCE...\n");
    // Status 2 marks wrong usage, apart from main's 0 and 1.
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Fewer than three arguments leave no room for a source in either form.
    if (argc < 3)
        return usage();
    FileOperationRequest request;
    // For copy and move, argv[2] is the destination and the sources begin at argv[3]; trash has no
    // destination, so its sources begin at argv[2]. Example: "trash a b" gives sources a and b.
    int firstSource = 3;
    if (std::strcmp(argv[1], "copy") == 0) {
        request.operation = FileOperationRequest::Operation::Copy;
    } else if (std::strcmp(argv[1], "move") == 0) {
        request.operation = FileOperationRequest::Operation::Move;
    } else if (std::strcmp(argv[1], "trash") == 0) {
        request.operation = FileOperationRequest::Operation::Delete;
        firstSource = 2;
    } else {
        return usage();
    }
    if (firstSource == 3)
        request.destinationFolder = argv[2];
    for (int i = firstSource; i < argc; ++i)
        request.sources.append(QByteArray(argv[i]));
    UnattendedUi ui;
    GioFileOperationService service(ui);
    service.run(request);
    // 0 when no error was reported, 1 otherwise.
    return ui.errors == 0 ? 0 : 1;
}
