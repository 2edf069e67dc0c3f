// The element folder read through the cache: the same content as a plain reading, and only a
// file whose size or modification time changed is parsed again.

#include "ElementFolderCache.h"
#include "ElementFixtures.h"
#include "ElementFolder.h"
#include "TempFolder.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList Summary(const ElementFolderContent& content) {
    QStringList lines;
    for (const ElementFolderContent::File& file : content.Files) {
        QStringList sets;
        for (const TwoLineElements& set : file.Sets)
            sets << QStringLiteral("%1@%2").arg(set.CatalogNumber).arg(set.EpochUnix, 0, 'f', 0);
        lines << file.Path + QLatin1Char(' ') + sets.join(QLatin1Char(' '));
    }
    return lines + content.Problems;
}

void Touch(const QString& path, int seconds) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    ASSERT_TRUE(file.setFileTime(modified.addSecs(seconds), QFileDevice::FileModificationTime));
}

TEST(ElementFolderCache, OnlyAChangedFileIsParsedAgain) {
    TempFolder folder;
    const QString elements = folder.File(QStringLiteral("elements"));
    const QString amsat = QStringLiteral("elements/amsat.txt");
    folder.Write(amsat, ElementFileText({{"AO-07", 7530, 348.0}, {"FO-29", 24278, 349.0}}));
    folder.Write(QStringLiteral("elements/celestrak.txt"),
                 ElementFileText({{"RS-44", 44909, 348.5}}));
    folder.Write(QStringLiteral("elements/notes.txt"), "my own notes\n");

    ElementFolderCache cache;
    EXPECT_EQ(Summary(cache.Read(elements)), Summary(ReadElementFolder(elements)));
    EXPECT_EQ(cache.FilesParsed(), 3);
    // Unchanged: nothing parsed, the unreadable file still said.
    EXPECT_EQ(Summary(cache.Read(elements)), Summary(ReadElementFolder(elements)));
    EXPECT_EQ(cache.FilesParsed(), 3);

    // A new epoch of the same length: only the modification time tells.
    folder.Write(amsat, ElementFileText({{"AO-07", 7530, 348.0}, {"FO-29", 24278, 349.5}}));
    Touch(folder.File(amsat), 5);
    EXPECT_EQ(Summary(cache.Read(elements)), Summary(ReadElementFolder(elements)));
    EXPECT_EQ(cache.FilesParsed(), 4);

    // A longer file; a file gone; a file new.
    folder.Write(amsat,
                 ElementFileText(
                     {{"AO-07", 7530, 348.0}, {"FO-29", 24278, 349.5}, {"SO-50", 27607, 349.0}}));
    ASSERT_TRUE(QFile::remove(folder.File(QStringLiteral("elements/celestrak.txt"))));
    folder.Write(QStringLiteral("elements/club.txt"), ElementFileText({{"IO-86", 40931, 348.2}}));
    const ElementFolderContent changed = cache.Read(elements);
    EXPECT_EQ(Summary(changed), Summary(ReadElementFolder(elements)));
    EXPECT_EQ(changed.Files.size(), 2u);
    EXPECT_EQ(cache.FilesParsed(), 6);
}

} // namespace
