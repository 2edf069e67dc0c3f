#pragma once
// The elements track and passes fly on: the file given with --tle, or else every file the
// update downloaded, each satellite on its latest elements.

#include "ElementFile.h"
#include "ElementFolder.h"
#include "TrackerArguments.h"
#include "TwoLineElements.h"

#include <QString>
#include <vector>

// Downloaded elements are renewed daily; older than this, track says to update them.
constexpr double DownloadedStaleDays = 7;

struct OrbitElements {
    ElementFile File;        // damaged sets of a --tle file warned about on reading
    QString Origin;          // for messages: the file, or "the downloaded elements (FOLDER)"
    bool Downloaded = false; // from the element folder
    ElementFolderContent Folder;
};

// Throws ElementError: the --tle file's errors; no downloaded file ("run velmora-tracker
// update").
OrbitElements LoadOrbitElements(const TrackerArguments& args, const QString& folder);

// The first line of track and passes with downloaded elements: which file the set came from
// and its age. "Elements of FO-29 from the downloaded celestrak.json (epoch 2026-12-14
// 12:00:00 UTC, 1.2 days old)".
QString DownloadedElementsLine(const OrbitElements& elements, const TwoLineElements& set,
                               const QString& name, double nowUnix);

// A note for the status line when downloaded elements are older than DownloadedStaleDays, else
// empty.
QString DownloadedStaleNote(const TwoLineElements& set, double nowUnix);
