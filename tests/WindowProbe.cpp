// Loaded into the installed program with LD_PRELOAD by the package test, so
// that the program itself stays as shipped. Once the main window has painted
// itself on the screen, the probe prints what the desktop sees of it and
// closes it as a user would, so the program ends through its own close path.
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace {

class WindowProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::Paint || !widget || !widget->isWindow()
            || widget->objectName() != QLatin1String("Form1"))
            return false;
        // One line: the window's name and title, the application name (the
        // X11 window class) and the desktop file name (the Wayland app id).
        std::printf("shown %s|%s|%s|%s\n", qUtf8Printable(widget->objectName()), qUtf8Printable(widget->windowTitle()),
                    qUtf8Printable(QCoreApplication::applicationName()),
                    qUtf8Printable(QGuiApplication::desktopFileName()));
        std::fflush(stdout);
        QCoreApplication::instance()->removeEventFilter(this);
        QMetaObject::invokeMethod(
            widget, [widget] { widget->close(); }, Qt::QueuedConnection);
        return false;
    }
};

void installProbe()
{
    QCoreApplication::instance()->installEventFilter(new WindowProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
