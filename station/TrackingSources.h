#pragma once
// Where the Tracking window finds what the terminal tracker reads: the downloaded element
// folder, the satellite catalogue and tracker.xml with the saved station; and one reading of
// them into the coming passes. Run off the window's thread: it reads files and searches passes.

#include "ComingPasses.h"
#include "StationPosition.h"

#include <QHash>
#include <QString>
#include <optional>

struct TrackingSources {
    QString ElementFolder;
    QString CatalogueFile;
    QString SettingsFile; // tracker.xml

    static TrackingSources OfThisProgram();
};

// The centres of a satellite's transponder from the catalogue, Hz; 0 where it gives none. A
// satellite with a beacon and no transponder: the beacon as the downlink.
struct CentreFrequencies {
    double UplinkHz = 0;
    double DownlinkHz = 0;
};

struct ComingPassesReading {
    ComingPassList List;
    std::optional<StationPosition> Position;
    int SetCount = 0;           // usable sets in the folder
    double OldestEpochUnix = 0; // of the sets the table was computed from; 0: none
    QStringList Problems;       // element files, catalogue or station that could not be used
    QHash<QString, CentreFrequencies> Frequencies; // by the catalogue's or the plan's name
    // Where the plan of each imported satellite listed comes from: "SatNOGS DB (2024-03-02)".
    QHash<QString, QString> ImportedFrom;
};

class ElementFolderCache;
class SatnogsPlanSource;

// Never throws: what cannot be read is named in Problems and the rest is used. With no saved
// station or no element file there are no passes. With a cache, element files unchanged since
// its last reading are not parsed again; with a plan source, SatNOGS DB's files likewise (one
// reading at a time). Imported plans are listed where the catalogue does not list their
// satellite and their frequencies fit what tuning takes today.
ComingPassesReading ReadComingPasses(const TrackingSources& sources, const ComingPassesQuery& query,
                                     ElementFolderCache* cache = nullptr,
                                     SatnogsPlanSource* plans = nullptr);
