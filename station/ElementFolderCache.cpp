#include "ElementFolderCache.h"

#include <QMutexLocker>

ElementFolderContent ElementFolderCache::Read(const QString& folder) {
    const QList<QFileInfo> files = ElementFolderFiles(folder);
    ElementFolderContent content;
    QHash<QString, Entry> kept;
    QMutexLocker lock(&FMutex);
    for (const QFileInfo& info : files) {
        const QString path = info.filePath();
        const QDateTime modified = info.lastModified();
        auto known = FEntries.constFind(path);
        Entry entry;
        if (known != FEntries.cend() && known->Size == info.size() && known->Modified == modified) {
            entry = *known;
        } else {
            // Parsing needs no lock, but two readings of one folder at once are rare and short.
            entry.Size = info.size();
            entry.Modified = modified;
            ++FFilesParsed;
            if (!ReadElementFolderFile(info, entry.File, entry.Problem) &&
                !QFileInfo::exists(path)) {
                continue; // gone between the listing and the reading
            }
        }
        if (entry.Problem.isEmpty())
            content.Files.push_back(entry.File);
        else
            content.Problems << entry.Problem;
        // A file that could not be opened is tried again: its rights may change, its time not.
        if (entry.Problem.isEmpty() || info.isReadable())
            kept.insert(path, std::move(entry));
    }
    // Files gone from the folder are forgotten.
    FEntries = std::move(kept);
    return content;
}

int ElementFolderCache::FilesParsed() const {
    QMutexLocker lock(&FMutex);
    return FFilesParsed;
}
