#pragma once

#include "widgets/TextFlowLayout.h"

#include <QTextFormat>

#include <optional>
#include <vector>

// Guesses the height of an item before it is laid out: as many lines as its
// characters fill at the average width of the characters of its first
// format, each as high as that format's lines.
class HeightEstimate {
public:
    // For items laid out `width` wide (0: no wrapping).
    HeightEstimate(const QTextDocument &document, qreal width);

    qreal of(const FlowItem &item);

private:
    struct Metrics {
        qreal characterWidth;
        qreal lineHeight;
    };

    const Metrics &metricsOf(const QTextBlock &block);

    QFont defaultFont_;
    QList<QTextFormat> formats_;
    std::vector<std::optional<Metrics>> metrics_;
    qreal width_;
};
