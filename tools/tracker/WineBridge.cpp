/*
 * Carries out one mirror round: asks Wine for the key's string values, compares them with the
 * registry file and writes them when they differ. Failures on either side come back as an outcome
 * with a message, so the caller can simply try again next round.
 */
#include "WineBridge.h"

#include "Errors.h"
#include "RegFile.h"
#include "RegFileWriter.h"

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
    try {
        // Inside the try block because the comparison reads and parses the file; an unreadable
        // file thus ends as StandInFailed and is not overwritten.
        if (StandInHolds(round.Values)) {
            round.Result = MirrorRound::Outcome::Unchanged;
            return round;
        }
        WriteStringValues(FStandInFile, FKey, round.Values);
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
