#pragma once

#include "system/fileops/FileOperationUi.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace FileOps {

// Puts the worker's questions to the UI on the UI thread and waits for the
// answers.
class UiBridge {
public:
    // `uiThreadContext` lives on the UI thread; `onAnswered` runs there
    // after every answer.
    UiBridge(FileOperationUi &ui, QObject *uiThreadContext, std::function<void()> onAnswered)
        : ui_(ui)
        , context_(uiThreadContext)
        , onAnswered_(std::move(onAnswered))
    {
    }

    // Calls `question` with the UI, on the UI thread.
    template <typename Question>
    auto ask(Question question) -> std::invoke_result_t<Question, FileOperationUi &>
    {
        std::optional<std::invoke_result_t<Question, FileOperationUi &>> answer;
        QMetaObject::invokeMethod(
            context_,
            [&] {
                asking_ = true;
                answer = question(ui_);
                asking_ = false;
                onAnswered_();
            },
            Qt::BlockingQueuedConnection);
        return *answer;
    }

    // UI thread only.
    bool isAsking() const { return asking_; }

private:
    FileOperationUi &ui_;
    QObject *context_;
    std::function<void()> onAnswered_;
    bool asking_ = false;
};

} // namespace FileOps
