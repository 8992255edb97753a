// GIO before any Qt header (see GioObjects.h).
#include "system/desktop/GioObjects.h"

#include "system/desktop/DesktopLaunch.h"

namespace DesktopLaunch {

namespace {

bool launchWith(GAppInfo *application, GFile *file)
{
    // A single node on the stack with null links stands for a one-file list, so no list is
    // allocated.
    GList files{file, nullptr, nullptr};
    GError *error = nullptr;
    const bool launched = g_app_info_launch(application, &files, nullptr, &error);
    // The error detail is freed unread: only success or failure reaches the caller.
    g_clear_error(&error);
    return launched;
}

bool launchDefaultFor(const char *uri)
{
    GError *error = nullptr;
    const bool launched = g_app_info_launch_default_for_uri(uri, nullptr, &error);
    g_clear_error(&error);
    return launched;
}

} // namespace

bool openFile(const QByteArray &path)
{
    // g_file_get_uri returns a new string, which is freed below with g_free.
    char *uri = g_file_get_uri(fileAt(path).get());
    const bool launched = launchDefaultFor(uri);
    g_free(uri);
    return launched;
}

bool openUri(const QString &uri)
{
    // The QByteArray from toUtf8 lives until the call returns, so the pointer stays valid.
    return launchDefaultFor(uri.toUtf8().constData());
}

bool openInTextEditor(const QByteArray &path)
{
    const GOwned<GAppInfo> editor(g_app_info_get_default_for_type("text/plain", FALSE));
    // With no application registered for text/plain, nothing is launched.
    if (!editor)
        return false;
    return launchWith(editor.get(), fileAt(path).get());
}

} // namespace DesktopLaunch
