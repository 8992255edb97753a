#pragma once

// A settings store in memory that also records every write in order.
#include "system/program/SettingsStore.h"

#include <QMap>
#include <QStringList>

class MemoryStore : public SettingsStore {
public:
    QString value(const QString &section, const QString &key, const QString &fallback) const override
    {
        return values.value(section + u'/' + key, fallback);
    }

    void setValue(const QString &section, const QString &key, const QString &value) override
    {
        values.insert(section + u'/' + key, value);
        writes.append(section + u'/' + key + u'=' + value);
    }

    QMap<QString, QString> values; // "section/key" to text
    QStringList writes;            // "section/key=text", in the order written
};
