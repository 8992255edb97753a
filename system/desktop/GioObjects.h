#pragma once

// GLib names a struct member `signals`, which Qt makes a macro: include this
// before any Qt header.
#include <gio/gio.h>

#include <QByteArray>

#include <memory>

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Owns one reference to a GObject (a GFile, a GAppInfo, ...).
template <typename T>
using GOwned = std::unique_ptr<T, GObjectUnref>;

// The GFile of a path (file system bytes).
inline GOwned<GFile> fileAt(const QByteArray &path)
{
    return GOwned<GFile>(g_file_new_for_path(path.constData()));
}
