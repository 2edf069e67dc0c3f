/*
 * Finds the folder of element files, reads what lies in it and answers questions across the files.
 * A file that cannot be opened or parsed adds a line to Problems and the rest are still read. The
 * files are listed by name, and that order settles ties between sets of equal epoch in LatestSets
 * and FileOf. CompareElementSets counts what changed between two collections by satellite, and the
 * last functions word a set's age for display.
 */
#include "ElementFolder.h"

#include "ElementParsing.h"
#include "SatnogsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>

QString ElementFolderFor(const FileLocations& locations) {
    // The name is appended as it stands, so both folder paths must already end in a slash.
    return (locations.Portable() ? locations.ExecutableFolder() : locations.DataFolder()) +
           QStringLiteral("elements/");
}

QString ElementFolderOfThisProgram() {
    return ElementFolderFor(FileLocations(FileLocations::SystemEnvironment()));
}

QStringList SourceFiles(const QString& folder, const QString& source) {
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({source + QStringLiteral(".*")}, QDir::Files)) {
        // "a.b.txt" is not a file of source "a".
        if (QFileInfo(name).completeBaseName() == source)
            files << dir.filePath(name);
    }
    return files;
}

QList<QFileInfo> ElementFolderFiles(const QString& folder) {
    QList<QFileInfo> files;
    // Hidden files are editors' leftovers; "*.tmp" the atomic writer's name for the moment
    // between a whole file and its rename. SatNOGS DB's transmitters and satellites lie beside
    // the element files, always as .json, and are read as plans, not elements.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        if (info.suffix() != QLatin1String("tmp") &&
            (info.suffix() != QLatin1String("json") ||
             SatnogsKindOfFile(info.filePath()) == SatnogsKind::None))
            files << info;
    return files;
}

bool ReadElementFolderFile(const QFileInfo& info, ElementFolderContent::File& file,
                           QString& problem) {
    QFile input(info.filePath());
    if (!input.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("%1: %2").arg(info.filePath(), input.errorString());
        return false;
    }
    try {
        // Assigned only once parsing has succeeded: when ParseElementSets throws, `file` is left
        // as the caller passed it and `problem` alone is set.
        file = {info.filePath(), ParseElementSets(input.readAll(), info.filePath())};
        return true;
    } catch (const ElementError& e) {
        problem = e.Message();
        return false;
    }
}

ElementFolderContent ReadElementFolder(const QString& folder) {
    ElementFolderContent content;
    for (const QFileInfo& info : ElementFolderFiles(folder)) {
        // A new object for each file, since the previous one may have been moved from.
        ElementFolderContent::File file;
        QString problem;
        if (ReadElementFolderFile(info, file, problem))
            content.Files.push_back(std::move(file));
        else
            content.Problems << problem;
    }
    return content;
}

std::vector<TwoLineElements> ElementFolderContent::LatestSets() const {
    // Points into Files, which does not change during this const method, so no set is copied while
    // the latest is sought.
    QHash<int, const TwoLineElements*> latest;
    for (const File& file : Files) {
        for (const TwoLineElements& set : file.Sets) {
            // operator[] adds a null pointer for a satellite not met before; the reference lets
            // the assignment below write straight into the table.
            const TwoLineElements*& best = latest[set.CatalogNumber];
            if (!best || set.EpochUnix > best->EpochUnix)
                best = &set;
        }
    }
    std::vector<TwoLineElements> sets;
    for (const File& file : Files) {
        for (const TwoLineElements& set : file.Sets) {
            // The first pass has met each of these sets, so the pointer is not null. Each entry of
            // each file gives one of the result, with the newest elements under its own name: a
            // satellite called "A" in one file (epoch 100) and "B" in another (epoch 200) comes
            // out twice, both times with epoch 200.
            TwoLineElements freshest = *latest.value(set.CatalogNumber);
            freshest.Name = set.Name;
            sets.push_back(freshest);
        }
    }
    return sets;
}

QString ElementFolderContent::FileOf(int catalogNumber, double epochUnix) const {
    for (const File& file : Files) {
        for (const TwoLineElements& set : file.Sets) {
            // The epochs are compared exactly, so `epochUnix` must be a set's own value, as
            // LatestSets copies it, and not one computed anew or rounded.
            if (set.CatalogNumber == catalogNumber && set.EpochUnix == epochUnix)
                return file.Path;
        }
    }
    return {};
}

ElementChanges CompareElementSets(const std::vector<TwoLineElements>& before,
                                  const std::vector<TwoLineElements>& after) {
    QHash<int, double> oldEpochs, newEpochs;
    // The default -1e300 lies below any real epoch, so a satellite's first set wins the comparison
    // and later ones count only when newer.
    for (const TwoLineElements& set : before)
        oldEpochs[set.CatalogNumber] =
            std::max(oldEpochs.value(set.CatalogNumber, -1e300), set.EpochUnix);
    for (const TwoLineElements& set : after)
        newEpochs[set.CatalogNumber] =
            std::max(newEpochs.value(set.CatalogNumber, -1e300), set.EpochUnix);
    ElementChanges changes;
    // With epochs 1:100, 2:100, 3:100 before and 2:150, 3:100, 4:50 after, satellite 4 is new, 2
    // updated and 1 gone. Satellite 3 is counted nowhere, nor would it be if its epoch had gone
    // back.
    for (auto it = newEpochs.cbegin(); it != newEpochs.cend(); ++it) {
        if (!oldEpochs.contains(it.key()))
            ++changes.New;
        else if (it.value() > oldEpochs.value(it.key()))
            ++changes.Updated;
    }
    for (auto it = oldEpochs.cbegin(); it != oldEpochs.cend(); ++it) {
        if (!newEpochs.contains(it.key()))
            ++changes.Gone;
    }
    return changes;
}

QString AgeText(double seconds) {
    const double hours = seconds / 3600;
    // 34200 s gives "9.5 h", 90000 s "25 h" and 172800 s, exactly 48 hours, "2.0 days". The
    // absolute value applies the same limits to negative ages.
    if (std::fabs(hours) < 48)
        return QStringLiteral("%1 h").arg(hours, 0, 'f', std::fabs(hours) < 10 ? 1 : 0);
    return QStringLiteral("%1 days").arg(hours / 24, 0, 'f', 1);
}

// An age of -7200 s reads "2.0 h ahead of the clock". One of -120 s shows as "0.0 h", the same as
// zero, so it falls through to the last line, where it is raised to 0.
QString ElementAgeText(double seconds) {
    // Rounded as AgeText shows it, so that a set a few seconds ahead reads "0.0 h old".
    if (seconds < 0 && AgeText(-seconds) != AgeText(0))
        return QStringLiteral("%1 ahead of the clock").arg(AgeText(-seconds));
    return QStringLiteral("%1 old").arg(AgeText(std::max(seconds, 0.0)));
}
