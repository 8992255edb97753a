#pragma once

#include <QSettings>
#include <QString>

// The per-user settings store: text values by section and key, kept
// between runs.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The stored text, or `fallback` when the key is absent (an empty
    // stored value is a value, not an absent key).
    virtual QString value(const QString &section, const QString &key, const QString &fallback) const = 0;
    virtual void setValue(const QString &section, const QString &key, const QString &value) = 0;
};

// The store of this program: an INI file under the user's configuration
// folder ($XDG_CONFIG_HOME, by default ~/.config), "Tarn Finder/Tarn
// Finder.ini". A folder that cannot be made or written leaves the program
// running without remembering.
class IniSettingsStore : public SettingsStore {
public:
    IniSettingsStore();
    // The same over another INI file.
    explicit IniSettingsStore(const QString &filePath);

    QString value(const QString &section, const QString &key, const QString &fallback) const override;
    void setValue(const QString &section, const QString &key, const QString &value) override;

private:
    mutable QSettings settings_;
};
