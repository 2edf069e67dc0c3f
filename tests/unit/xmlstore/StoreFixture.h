#pragma once
// A temporary folder for settings files, fixed regional settings, and helpers to read what a
// store left on disk.

#include "RegionalFixture.h"
#include "TempFolder.h"

#include <QFile>

class StoreFixture : public RegionalFixture {
protected:
    QString SettingsFile() const { return FFolder.SettingsFile(); }
    QByteArray SettingsBytes() const { return FFolder.Read(QStringLiteral("velmora.xml")); }
    void WriteSettings(const QByteArray& content) const {
        FFolder.Write(QStringLiteral("velmora.xml"), content);
    }
    const TempFolder& Folder() const { return FFolder; }

    static QByteArray TestData(const char* name) {
        QFile file(QStringLiteral(XMLSTORE_TEST_DATA "/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    TempFolder FFolder;
};
