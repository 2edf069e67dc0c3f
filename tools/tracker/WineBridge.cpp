#include "WineBridge.h"

#include "Errors.h"
#include "RegFile.h"
#include "RegFileWriter.h"
#include "TrackingValues.h"

#include <algorithm>

#include <QFile>

// The reader is held by reference and must outlive the bridge.
WineBridge::WineBridge(WineRegistry& wine, QString standInFile, QString key)
    : FWine(wine), FStandInFile(std::move(standInFile)), FKey(std::move(key)) {}

MirrorRound WineBridge::MirrorOnce(const std::function<bool()>& stopRequested) {
    MirrorRound round;
    WineKeyValues read = FWine.ReadStringValues(FKey, stopRequested);
    round.Message = read.Message;
    switch (read.Result) {
    case WineKeyValues::Status::Found:
        break;
    case WineKeyValues::Status::Missing:
        round.Result = MirrorRound::Outcome::KeyMissing;
        return round;
    case WineKeyValues::Status::Failed:
        round.Result = MirrorRound::Outcome::WineFailed;
        return round;
    case WineKeyValues::Status::Stopped:
        round.Result = MirrorRound::Outcome::Stopped;
        return round;
    }
    round.Values = std::move(read.Strings);
    // Who wrote the values, for the main window's status line: the program in Wine, through
    // this mirror, unless the key there names its own publisher. Written every time, so that a
    // "Publisher" an earlier Follow or tracker left in the stand-in does not claim these values.
    QList<QPair<QString, QString>> written = round.Values;
    const bool named = std::any_of(written.cbegin(), written.cend(), [](const auto& value) {
        return value.first.compare(QLatin1String("Publisher"), Qt::CaseInsensitive) == 0;
    });
    if (!named)
        written.append({QStringLiteral("Publisher"), PublisherName::TrackerWine});
    try {
        if (StandInHolds(written)) {
            round.Result = MirrorRound::Outcome::Unchanged;
            return round;
        }
        WriteStringValues(FStandInFile, FKey, written);
    } catch (const Error& e) {
        round.Result = MirrorRound::Outcome::StandInFailed;
        round.Message = e.Message();
        return round;
    }
    round.Result = MirrorRound::Outcome::Mirrored;
    return round;
}

// Throws RegistryError or FileError when the file cannot be read.
bool WineBridge::StandInHolds(const QList<QPair<QString, QString>>& values) const {
    QFile file(FStandInFile);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            QStringLiteral("Cannot read \"%1\": %2").arg(FStandInFile, file.errorString()));
    const RegDocument document = RegDocument::Parse(file.readAll(), FStandInFile);
    const QString key = CurrentUserKeyPath(FKey);
    // Tested apart from the values: for a key without string values the loop below would find
    // nothing missing, and the absent key would never be written.
    if (!document.FindKey(key))
        return false;
    for (const auto& value : values) {
        const RegValue* held = document.FindValue(key, value.first);
        // A value of the same name but another type counts as different, so it leads to a rewrite.
        // Values the file holds beyond those given are not looked at.
        if (!held || !held->IsString() || held->Text() != value.second)
            return false;
    }
    return true;
}
