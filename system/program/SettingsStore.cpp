/*
 * Maps a section and key to one QSettings key path and writes each value through at once.
 */
#include "system/program/SettingsStore.h"

namespace {

const QString applicationTitle = QStringLiteral("Tarn Finder");

QString keyPath(const QString &section, const QString &key)
{
    // For example, section "General" and key "width" become "General/width".
    return section + u'/' + key;
}

} // namespace

IniSettingsStore::IniSettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, applicationTitle, applicationTitle)
{
}

IniSettingsStore::IniSettingsStore(const QString &filePath)
    : settings_(filePath, QSettings::IniFormat)
{
}

QString IniSettingsStore::value(const QString &section, const QString &key, const QString &fallback) const
{
    const QVariant stored = settings_.value(keyPath(section, key));
    // Only an absent key gives an invalid variant, so an empty stored string is returned as it is
    // rather than the fallback.
    return stored.isValid() ? stored.toString() : fallback;
}

void IniSettingsStore::setValue(const QString &section, const QString &key, const QString &value)
{
    settings_.setValue(keyPath(section, key), value);
    // Syncing after every write keeps the file current even if the store is never destroyed.
    settings_.sync();
}
