/*
 * Picks the source of the orbit elements and words their origin and age for the operator. A file
 * named in the arguments is used alone; otherwise the sets of the download folder are merged into
 * one ElementFile. The folder's content stays in the result, because the line about a set looks up
 * there which file it came from.
 */
#include "DownloadedElements.h"

#include "OrbitInput.h"

#include <QDir>
#include <QFileInfo>

OrbitElements LoadOrbitElements(const TrackerArguments& args, const QString& folder) {
    OrbitElements result;
    // Downloaded stays false and Folder empty on this path, so callers test Downloaded before
    // asking for DownloadedElementsLine.
    if (!args.ElementFile.isEmpty()) {
        result.File = ReadElementsWarning(args.ElementFile);
        result.Origin = args.ElementFile;
        return result;
    }
    result.Downloaded = true;
    result.Folder = ReadElementFolder(folder);
    result.Origin =
        QStringLiteral("the downloaded elements (%1)").arg(QDir::toNativeSeparators(folder));
    if (result.Folder.Files.empty()) {
        QString message = QStringLiteral("no downloaded element file in %1: run \"velmora-tracker "
                                         "update\" (or give --tle FILE)")
                              .arg(QDir::toNativeSeparators(folder));
        if (!result.Folder.Problems.isEmpty())
            message += QStringLiteral("; ") + result.Folder.Problems.join(QStringLiteral("; "));
        throw ElementError(message);
    }
    result.File = ElementFile::FromSets(result.Folder.LatestSets(), result.Origin);
    return result;
}

QString DownloadedElementsLine(const OrbitElements& elements, const TwoLineElements& set,
                               const QString& name, double nowUnix) {
    const QString file =
        QFileInfo(elements.Folder.FileOf(set.CatalogNumber, set.EpochUnix)).fileName();
    return QStringLiteral("Elements of %1 from the downloaded %2 (epoch %3 UTC, %4)")
        .arg(name, file, UtcText(set.EpochUnix), ElementAgeText(nowUnix - set.EpochUnix));
}

QString DownloadedStaleNote(const TwoLineElements& set, double nowUnix) {
    const double age = nowUnix - set.EpochUnix;
    // A set exactly 7 days old (604800 seconds) gives no note, nor does one whose epoch lies ahead
    // of the clock.
    if (age <= DownloadedStaleDays * 86400)
        return {};
    return QStringLiteral("warning: elements %1 old: run \"velmora-tracker update\"")
        .arg(AgeText(age));
}
