#pragma once
// Brings the element folder up to date from its sources: each source's file is fetched, checked
// (ElementCheck.h) and only then put in place of the old one, atomically. A source that
// answered less than two hours ago is left alone unless forced: CelesTrak asks its clients not
// to fetch the same group more often, and the other sources are spared the same way. Nothing
// here runs on its own; the operator starts every update.

#include "ElementFolder.h"
#include "SatnogsFiles.h"
#include "TrackerSettings.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

struct ElementSource {
    QString Name;
    QString Url;
};

// CelesTrak's amateur group as OMM JSON (six-digit catalogue numbers too), AMSAT's current
// two-line file, and SatNOGS DB's active transmitters and its satellites, from which the
// plans of the satellites Satellite.xml does not list are built.
QList<ElementSource> DefaultElementSources();

// The defaults not removed, then those added; one added under a default's name takes its place.
QList<ElementSource> ConfiguredSources(const TrackerSettings& settings);

// A source name is a file name and a key of tracker.xml: a letter, then letters, digits, "-"
// and "_".
bool IsValidSourceName(const QString& name);

constexpr double MinimumFetchIntervalSeconds = 2 * 3600;

// Where an update stands, for a progress line: the sources being fetched (those fetched less
// than two hours ago are not among them), the bytes of each so far, and how many have ended.
struct UpdateProgress {
    struct Source {
        QString Name;
        qint64 Received = 0;
        qint64 Total = -1; // as announced; -1 when not (yet)
        bool Finished = false;
    };
    QList<Source> Sources;
    int Finished() const;
};

struct UpdateOptions {
    int TimeoutMs = 30000;
    bool Force = false; // fetch within the two hours, and take a file of far fewer sets
    std::function<double()> NowUnix; // the real clock when empty
    // Called from the updating thread as bytes come in.
    std::function<void(const UpdateProgress&)> Progress;
    // Asked from the updating thread; true gives up the fetches under way (they end as
    // failed, and no file is replaced by an aborted one).
    std::function<bool()> Cancelled;
};

struct SourceOutcome {
    enum class Result { Replaced, Same, Recent, Failed };
    ElementSource Source;
    Result Outcome = Result::Failed;
    QString Problem;        // Failed: what went wrong ("www.amsat.org: HTTP 404 Not Found", ...)
    double FetchedUnix = 0; // Recent: when the source last answered
    QString File;           // Replaced, Same: the file in the folder
    int Sets = 0;           // Replaced, Same: the sets in it (the records of a SatNOGS DB file)
    ElementChanges Changes;
    SatnogsKind Kind = SatnogsKind::None; // a SatNOGS DB file: what its records are
};

// What became of a source, for the operator: "amsat: 212 sets, 3 new, 5 updated, 0 gone
// (amsat.txt)", "amsat: not updated, the old file stays: www.amsat.org: HTTP 404 Not Found".
// `howToForce` ends the note on a source fetched less than two hours ago ("--force fetches
// now"); none when empty.
QString OutcomeText(const SourceOutcome& outcome, double nowUnix, const QString& folder,
                    const QString& howToForce = {});

std::vector<SourceOutcome> UpdateElementFolder(const QList<ElementSource>& sources,
                                               const QString& folder, TrackerSettings& settings,
                                               const UpdateOptions& options);
