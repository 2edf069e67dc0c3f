#pragma once
// The folder of downloaded element files, one file per source ("celestrak.json", "amsat.txt"):
// $XDG_DATA_HOME/velmora/elements/ for an installed copy, elements/ beside the executable of a
// portable one. Read whole, a satellite found in several files takes its latest epoch.

#include "FileLocations.h"
#include "TwoLineElements.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

struct ElementFolderContent {
    struct File {
        QString Path;
        std::vector<TwoLineElements> Sets;
    };
    std::vector<File> Files;
    QStringList Problems; // files that could not be read, each with the reason

    // Every set of every file, each carrying the elements of the latest epoch known for its
    // NORAD number while keeping its own name: a satellite is found by any name a source gives
    // it and always flies on the freshest elements.
    std::vector<TwoLineElements> LatestSets() const;
    // The file the set of that NORAD number and epoch came from.
    QString FileOf(int catalogNumber, double epochUnix) const;
};

QString ElementFolderFor(const FileLocations& locations);
// The running program's folder (not created).
QString ElementFolderOfThisProgram();

// The files of `folder` whose names begin with "SOURCE." (one source's file, whatever suffix).
QStringList SourceFiles(const QString& folder, const QString& source);

// The element files of `folder`, by name: editors' hidden leftovers and the atomic writer's
// "*.tmp" left out.
QList<QFileInfo> ElementFolderFiles(const QString& folder);
// One file's sets; false with `problem` said when it cannot be opened or parsed.
bool ReadElementFolderFile(const QFileInfo& info, ElementFolderContent::File& file,
                           QString& problem);

ElementFolderContent ReadElementFolder(const QString& folder);

struct ElementChanges {
    int New = 0;     // NORAD numbers not in the old sets
    int Updated = 0; // a later epoch than the old set
    int Gone = 0;    // NORAD numbers no longer there
};

ElementChanges CompareElementSets(const std::vector<TwoLineElements>& before,
                                  const std::vector<TwoLineElements>& after);

// "3 h", "2.5 days".
QString AgeText(double seconds);
// The age of a set `seconds` after its epoch: "24 h old", or for an epoch that lies ahead of
// the clock used (a --start before it, a clock set wrong) "5.7 h ahead of the clock".
QString ElementAgeText(double seconds);
