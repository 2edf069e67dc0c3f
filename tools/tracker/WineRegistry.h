#pragma once
// A key of the current user's registry in a running Wine prefix, read through Wine itself:
// "wine reg export" asks the prefix's Wine server, which holds what programs wrote a moment
// ago. The prefix's user.reg is no substitute: the server writes it only every so often.

#include "BoundedProcess.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// The prefix a plain "wine" command uses: $WINEPREFIX, else ~/.wine.
QString DefaultWinePrefix();

// The Wine program on PATH: "wine", else "wine64"; empty when there is none.
QString FindWineProgram();

// Empty when `prefix` is a Wine prefix (a folder holding system.reg); otherwise why it is not.
QString WinePrefixProblem(const QString& prefix);

struct WineKeyValues {
    enum class Status {
        Found,   // Strings holds the key's string values
        Missing, // Wine exported nothing; Message holds Wine's own words
        Failed,  // Wine could not be asked, or answered nonsense; Message says what happened
        Stopped, // the caller asked to stop while Wine was busy
    };
    Status Result = Status::Failed;
    // Name and text of each string and expandable-string value, in Wine's order; the key's
    // default value has the empty name. Values of other types are left out.
    QList<QPair<QString, QString>> Strings;
    QString Message;
};

class WineRegistry {
public:
    // `wineProgram` as FindWineProgram() gives it; each call of Wine is given `timeoutMs`.
    WineRegistry(QString wineProgram, QString prefix, int timeoutMs);

    const QString& Prefix() const { return FPrefix; }

    // The values of `key` below HKEY_CURRENT_USER (not of the keys below it).
    WineKeyValues ReadStringValues(const QString& key, const std::function<bool()>& stopRequested);

private:
    QString FWineProgram;
    QString FPrefix;
    int FTimeoutMs;
    // Wine writes each export here; it goes with the object.
    QTemporaryDir FExportFolder;
};
