#pragma once
// The element folder read again only where it changed: each file's parsed sets are kept under
// its name, size and modification time, so that a folder read every minute (every pass end,
// every change of a filter) parses only a file that was replaced. A downloaded file is
// replaced by a rename, which always gives it a new modification time.

#include "ElementFolder.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>

class ElementFolderCache {
public:
    // As ReadElementFolder, the unchanged files from memory. Safe from any thread.
    ElementFolderContent Read(const QString& folder);
    // Files parsed (not taken from memory) since the cache was made.
    int FilesParsed() const;

private:
    struct Entry {
        qint64 Size = -1;
        QDateTime Modified;
        ElementFolderContent::File File;
        QString Problem; // the file did not parse: said again at each reading
    };

    mutable QMutex FMutex;
    QHash<QString, Entry> FEntries; // by path
    int FFilesParsed = 0;
};
