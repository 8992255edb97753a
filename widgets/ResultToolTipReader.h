#pragma once

#include "core/results/ResultRow.h"

#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Makes the tooltips that read a file (see ResultToolTip) on threads of
// their own, so that a slow file, or one on a mount that never answers,
// never holds up the window. Only the latest request counts: its answer
// comes as `answered` on this object's thread, unless it was cancelled or
// followed by another meanwhile. A read cannot be interrupted; one that
// hangs keeps its thread until it returns or the program ends, and a few
// such threads at most are started, later requests waiting for one of
// them.
class ResultToolTipReader : public QObject {
    Q_OBJECT
public:
    using Read = std::function<QString(const ResultRow &row, qint64 matchLength, const QLocale &locale)>;

    static constexpr int maxThreads = 4;

    explicit ResultToolTipReader(QObject *parent = nullptr);
    ~ResultToolTipReader() override;

    // The function that makes a tooltip; ResultToolTip::text unless set.
    void setRead(Read read);

    void request(const ResultRow &row, qint64 matchLength, const QLocale &locale);
    void cancel();

signals:
    void answered(const QString &toolTip);

private:
    struct Shared;
    struct Request;

    static void serve(const std::shared_ptr<Shared> &shared, Request request);
    void deliver(quint64 id, const QString &toolTip);

    std::shared_ptr<Shared> shared_;
    Read read_;
    quint64 lastId_ = 0;
};
