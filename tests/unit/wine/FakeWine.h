#pragma once
// A small stand-in for Wine's "wine" command, for the paths real Wine does not take on demand:
// a shell script named "wine" in a folder of its own. Each call appends a line to a log
// ("<pid> <WINEPREFIX> <arguments>") before the script's body runs. In the body, "$4" is the
// export file that "reg export KEY FILE /y" names and "$FOLDER" the fake's folder (File()).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FakeWine {
public:
    explicit FakeWine(const QByteArray& body) {
        QFile script(Program());
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nFOLDER='" + QFile::encodeName(FDir.path()) +
                     "'\necho \"$$ $WINEPREFIX $*\" >> \"$FOLDER/calls\"\n" + body + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The folder to put first on PATH; it holds nothing but "wine".
    QString BinFolder() const { return FDir.filePath(QStringLiteral("bin")); }
    QString Program() const {
        QDir().mkpath(BinFolder());
        return BinFolder() + QStringLiteral("/wine");
    }
    // A file beside the script for its body to use: "$FOLDER/name" in the body.
    QString File(const QString& name) const { return FDir.filePath(name); }

    QStringList Calls() const {
        QFile log(Log());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString Log() const { return File(QStringLiteral("calls")); }

    QTemporaryDir FDir;
};

// A .reg export as "wine reg export" writes it: UTF-16LE with a byte-order mark, CRLF.
inline QByteArray WineExport(const QString& text) {
    QStringEncoder encoder(QStringConverter::Utf16LE);
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(crlf));
}

inline QString CalsatExport(const QString& satellite, const QString& rangeRate) {
    return QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                          "[HKEY_CURRENT_USER\\Software\\CALSAT32]\n"
                          "\"RangeRate\"=\"%1\"\n\"Satellite\"=\"%2\"\n\n")
        .arg(rangeRate, satellite);
}

// Whether the process whose pid the fake wrote into `pidFile` still runs. A killed process whose
// parent died too may linger as a zombie until it is reaped: that counts as ended.
inline bool ProcessRuns(const QString& pidFile) {
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pid = file.readAll().trimmed();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (pid.isEmpty() || !stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the state follows the name's closing parenthesis.
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) != "Z";
}
