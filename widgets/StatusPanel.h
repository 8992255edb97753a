#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

// One panel of the status bar. A search sets the folder panel at every
// folder it enters; the panel takes the text at once but repaints, and
// tells assistive technology of the new text, at most a few times a
// second, and its size never depends on its text, so the status bar is not
// laid out again for every folder.
class StatusPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    static constexpr int repaintIntervalMs = 100;

    explicit StatusPanel(QWidget *parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The panel was clicked with the left button.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showText();

    QString text_;
    QTimer repaintTimer_;
};
