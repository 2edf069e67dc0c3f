#pragma once
// One mirror round: the string values of a key in a running Wine prefix copied into Velmora's
// registry stand-in under the same key, with "Publisher" naming this mirror unless Wine's key
// names one. The file is rewritten only when it does not hold those values already; every other
// key and value in it is kept, values the key no longer holds in Wine included.

#include "WineRegistry.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

struct MirrorRound {
    enum class Outcome {
        Mirrored,      // the stand-in has been rewritten with Wine's values
        Unchanged,     // the stand-in held them already
        KeyMissing,    // Wine has no such key yet; Message holds Wine's words
        WineFailed,    // Message says what went wrong; tried again next round
        StandInFailed, // the stand-in could not be read or written; Message says why
        Stopped,       // the caller asked to stop
    };
    Outcome Result = Outcome::WineFailed;
    // The key's string values as Wine holds them (Mirrored, Unchanged); the stand-in gets a
    // "Publisher" beside them.
    QList<QPair<QString, QString>> Values;
    QString Message;
};

class WineBridge {
public:
    // `key` below HKEY_CURRENT_USER, in Wine and in the stand-in file `standInFile`.
    WineBridge(WineRegistry& wine, QString standInFile, QString key);

    MirrorRound MirrorOnce(const std::function<bool()>& stopRequested = {});

private:
    bool StandInHolds(const QList<QPair<QString, QString>>& values) const;

    WineRegistry& FWine;
    QString FStandInFile;
    QString FKey;
};
