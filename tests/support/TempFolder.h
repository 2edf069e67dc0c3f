#pragma once
// A temporary folder that stands in for the folder of the executable: the settings file,
// the catalogues and the log are looked for there. The registry stand-in is pointed at it
// too (XDG_CONFIG_HOME), and so is the user's data folder (XDG_DATA_HOME), so that nothing a
// test does reaches the real home. Everything is removed and restored when the fixture ends.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();

    // The folder, with a trailing "/".
    QString Path() const;
    QString File(const QString& name) const;
    // The pretended executable "<folder>/velmora" and its settings file "<folder>/velmora.xml".
    QString Executable() const { return File(QStringLiteral("velmora")); }
    QString SettingsFile() const { return File(QStringLiteral("velmora.xml")); }

    void Write(const QString& name, const QByteArray& content) const;
    QByteArray Read(const QString& name) const;
    bool Exists(const QString& name) const;

private:
    QTemporaryDir FDir;
    QByteArray FOldXdgConfigHome;
    bool FHadXdgConfigHome = false;
    QByteArray FOldXdgDataHome;
    bool FHadXdgDataHome = false;
};
