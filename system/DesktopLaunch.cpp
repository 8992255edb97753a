// GLib's headers use a name that Qt defines as a macro; they come first.
#include <gio/gio.h>

#include "system/DesktopLaunch.h"

namespace DesktopLaunch {

namespace {

// Owns one GObject reference.
template <typename T>
struct GObjectRef {
    // The one reference this holder owns, released in the destructor.
    T *object;
    explicit GObjectRef(T *o) : object(o) {}
    ~GObjectRef()
    {
        // A null object owns nothing, as when g_app_info_get_default_for_type finds no
        // application.
        if (object)
            g_object_unref(object);
    }
    // Copying is disabled, so the reference is released exactly once.
    GObjectRef(const GObjectRef &) = delete;
    GObjectRef &operator=(const GObjectRef &) = delete;
};

bool launchWith(GAppInfo *application, GFile *file)
{
    // A single node on the stack with null links stands for a one-file list, so no list is
    // allocated.
    GList files{file, nullptr, nullptr};
    GError *error = nullptr;
    const bool launched = g_app_info_launch(application, &files, nullptr, &error);
    // The error detail is freed unread: only success or failure reaches the caller. g_clear_error
    // also accepts a null error, so this runs on success too.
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
    GObjectRef<GFile> file(g_file_new_for_path(path.constData()));
    char *uri = g_file_get_uri(file.object);
    const bool launched = launchDefaultFor(uri);
    g_free(uri);
    return launched;
}

bool openUri(const QString &uri)
{
    return launchDefaultFor(uri.toUtf8().constData());
}

bool openInTextEditor(const QByteArray &path)
{
    GObjectRef<GAppInfo> editor(g_app_info_get_default_for_type("text/plain", FALSE));
    if (!editor.object)
        return false;
    GObjectRef<GFile> file(g_file_new_for_path(path.constData()));
    return launchWith(editor.object, file.object);
}

} // namespace DesktopLaunch
