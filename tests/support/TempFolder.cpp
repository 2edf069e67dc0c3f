/*
 * Each object saves two XDG variables, points them into its own folder and restores them when it
 * goes, so nested objects must end in reverse order of creation. The file methods all resolve
 * names through File, which appends them to Path.
 */
#include "TempFolder.h"

#include "ExecutableFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TempFolder::TempFolder() {
    // qgetenv gives an empty array for an unset variable too; the flag tells the destructor
    // whether to restore or unset.
    FHadXdgConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    FOldXdgConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(File(QStringLiteral("config"))));
    FHadXdgDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    FOldXdgDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(File(QStringLiteral("data"))));
    SetExecutableFileForTesting(Executable());
}

TempFolder::~TempFolder() {
    SetExecutableFileForTesting(QString());
    if (FHadXdgConfigHome)
        qputenv("XDG_CONFIG_HOME", FOldXdgConfigHome);
    else
        qunsetenv("XDG_CONFIG_HOME");
    if (FHadXdgDataHome)
        qputenv("XDG_DATA_HOME", FOldXdgDataHome);
    else
        qunsetenv("XDG_DATA_HOME");
}

QString TempFolder::Path() const {
    return FDir.path() + QLatin1Char('/');
}

QString TempFolder::File(const QString& name) const {
    return Path() + name;
}

void TempFolder::Write(const QString& name, const QByteArray& content) const {
    const QString path = File(name);
    // QFile::open creates no folders, so "a/b.txt" needs "a" made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed assertion leaves Write only; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
}

QByteArray TempFolder::Read(const QString& name) const {
    QFile f(File(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool TempFolder::Exists(const QString& name) const {
    return QFile::exists(File(name));
}
