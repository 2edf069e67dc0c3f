/*
 * Fetches the element sources and puts each good reply in place of the source's old file, and
 * turns the results into lines for the operator. UpdateElementFolder first sorts the sources into
 * those still inside the two-hour interval and those to fetch, downloads the latter in one call,
 * then handles the replies one by one. Fetch times live in TrackerSettings, so they hold from one
 * call to the next when the same settings are passed. An outcome starts as Failed and changes only
 * when a step succeeds, so leaving early needs no more than a Problem text.
 */
#include "ElementUpdate.h"

#include "AtomicFile.h"
#include "ElementCheck.h"
#include "ElementDownload.h"
#include "ElementParsing.h"
#include "Errors.h"
#include "OrbitInput.h"
#include "SatnogsUpdate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// What a new reply is measured against: the sets give the counts of new, updated and gone, the raw
// bytes tell whether anything changed at all. With no file, all three members stay empty.
struct OldFile {
    QString Path;
    QByteArray Bytes;
    std::vector<TwoLineElements> Sets;
};

// The source's file as it is now; a file that does not read counts as none.
OldFile ReadOldFile(const QString& folder, const QString& source) {
    OldFile old;
    const QStringList files = SourceFiles(folder, source);
    if (files.isEmpty())
        return old;
    old.Path = files.first();
    QFile file(old.Path);
    if (!file.open(QIODevice::ReadOnly))
        return old;
    old.Bytes = file.readAll();
    try {
        // Bytes is filled before parsing, so after an ElementError the old file has bytes and a
        // path but no sets: every set of the new file then counts as new, and no old count is held
        // against it.
        old.Sets = ParseElementSets(old.Bytes, old.Path);
    } catch (const ElementError&) {
    }
    return old;
}

double RealNow() {
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

} // namespace

QList<ElementSource> DefaultElementSources() {
    return {
        {QStringLiteral("celestrak"),
         QStringLiteral("https://celestrak.org/NORAD/elements/gp.php?GROUP=amateur&FORMAT=json")},
        {QStringLiteral("amsat"), QStringLiteral("https://www.amsat.org/tle/current/nasabare.txt")},
        {QStringLiteral("satnogs"),
         QStringLiteral("https://db.satnogs.org/api/transmitters/?format=json&status=active")},
        {QStringLiteral("satnogs-satellites"),
         QStringLiteral("https://db.satnogs.org/api/satellites/?format=json")},
    };
}

QList<ElementSource> ConfiguredSources(const TrackerSettings& settings) {
    const QStringList removed = settings.RemovedSources();
    QMap<QString, QString> added = settings.AddedSources();
    QList<ElementSource> sources;
    for (const ElementSource& source : DefaultElementSources()) {
        // take() removes the entry from the local copy, so the loop below appends only sources
        // that replace no default. Since this test comes first, a name both added and removed is
        // still fetched, from the added URL.
        if (added.contains(source.Name))
            sources.append({source.Name, added.take(source.Name)});
        else if (!removed.contains(source.Name))
            sources.append(source);
    }
    // QMap iterates by key, so the added sources follow the defaults in order of name, not in the
    // order they were entered.
    for (auto it = added.cbegin(); it != added.cend(); ++it)
        sources.append({it.key(), it.value()});
    return sources;
}

bool IsValidSourceName(const QString& name) {
    // A dot is not allowed because SourceFiles finds a source's files by the beginning "SOURCE.":
    // the files of a source "a.b" would also be taken for those of "a".
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9_-]{0,63}$"));
    // "xml..." names are reserved by XML itself.
    return valid.match(name).hasMatch() &&
           !name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

int UpdateProgress::Finished() const {
    return int(std::count_if(Sources.cbegin(), Sources.cend(),
                             [](const Source& source) { return source.Finished; }));
}

QString OutcomeText(const SourceOutcome& outcome, double nowUnix, const QString& folder,
                    const QString& howToForce) {
    const QString name = outcome.Source.Name;
    const QString file = QFileInfo(outcome.File).fileName();
    const QString sets = outcome.Kind == SatnogsKind::None ? QStringLiteral("sets")
                                                           : SatnogsRecordNoun(outcome.Kind);
    switch (outcome.Outcome) {
    case SourceOutcome::Result::Replaced:
        // arg() fills the lowest number left, so the calls follow the numbers and not the places
        // in the text: the file becomes %6 and the noun %7, though %7 is printed right after the
        // count.
        return QStringLiteral("%1: %2 %7, %3 new, %4 updated, %5 gone (%6)")
            .arg(name)
            .arg(outcome.Sets)
            .arg(outcome.Changes.New)
            .arg(outcome.Changes.Updated)
            .arg(outcome.Changes.Gone)
            .arg(file, sets);
    case SourceOutcome::Result::Same:
        return QStringLiteral("%1: unchanged, %2 %4 (%3)")
            .arg(name)
            .arg(outcome.Sets)
            .arg(file, sets);
    case SourceOutcome::Result::Recent:
        // The time shown is the fetch time plus the interval, the moment from which
        // UpdateElementFolder lets the source through again without Force.
        return QStringLiteral("%1: fetched %2 ago, not fetched again before %3 UTC (CelesTrak asks "
                              "for 2 hours between fetches of a file%4)")
            .arg(name, AgeText(nowUnix - outcome.FetchedUnix),
                 UtcTimeText(outcome.FetchedUnix + MinimumFetchIntervalSeconds).left(5),
                 howToForce.isEmpty() ? QString() : QStringLiteral("; ") + howToForce);
    case SourceOutcome::Result::Failed:
        break;
    }
    // The folder is looked at now, because a failed outcome need not carry a file name.
    return QStringLiteral("%1: not updated, %2: %3")
        .arg(name,
             SourceFiles(folder, name).isEmpty() ? QStringLiteral("no file of it yet")
                                                 : QStringLiteral("the old file stays"),
             outcome.Problem);
}

std::vector<SourceOutcome> UpdateElementFolder(const QList<ElementSource>& sources,
                                               const QString& folder, TrackerSettings& settings,
                                               const UpdateOptions& options) {
    const std::function<double()> now =
        options.NowUnix ? options.NowUnix : std::function<double()>(RealNow);
    std::vector<SourceOutcome> outcomes;
    // Positions in outcomes, parallel to urls: urls[i], replies[i] and progress.Sources[i] all
    // belong to outcomes[toFetch[i]]. Sources held back have an outcome but no entry here, so the
    // two indexes differ.
    QList<int> toFetch;
    QStringList urls;
    for (const ElementSource& source : sources) {
        SourceOutcome outcome;
        outcome.Source = source;
        const std::optional<double> fetched = settings.FetchedUnix(source.Name);
        // A source never fetched gets 0 here, but the test below asks for `fetched` first and lets
        // it through. Fetched at 1000 s, a source is held back at 5000 s (4000 < 7200) and fetched
        // again from 8200 s on.
        const double since = fetched ? now() - *fetched : 0;
        // A time ahead of the clock (a clock set back) does not hold a source back.
        if (!options.Force && fetched && since >= 0 && since < MinimumFetchIntervalSeconds) {
            outcome.Outcome = SourceOutcome::Result::Recent;
            outcome.FetchedUnix = *fetched;
        } else {
            toFetch << int(outcomes.size());
            urls << source.Url;
        }
        outcomes.push_back(outcome);
    }
    if (urls.isEmpty())
        return outcomes;

    DownloadWatch watch;
    watch.Cancelled = options.Cancelled;
    // Declared outside the `if` because the callback below captures it by reference and runs
    // during DownloadFiles.
    UpdateProgress progress;
    if (options.Progress) {
        for (const int index : toFetch)
            progress.Sources.append({outcomes[size_t(index)].Source.Name});
        // Reported once before any byte arrives, so the caller can show the whole list at once.
        options.Progress(progress);
        watch.Progress = [&](int i, qint64 received, qint64 total, bool finished) {
            UpdateProgress::Source& source = progress.Sources[i];
            source.Received = received;
            source.Total = total;
            source.Finished = finished;
            options.Progress(progress);
        };
    }
    const std::vector<DownloadReply> replies = DownloadFiles(urls, options.TimeoutMs, watch);
    QDir().mkpath(folder);
    for (int i = 0; i < toFetch.size(); ++i) {
        SourceOutcome& outcome = outcomes[toFetch.at(i)];
        const DownloadReply& reply = replies[i];
        const QString name = outcome.Source.Name;
        try {
            // Any status line means the server was asked: the two hours count from it.
            if (reply.Answered())
                settings.SetFetchedUnix(name, now());
            outcome.Problem = reply.Problem(options.TimeoutMs);
            if (!outcome.Problem.isEmpty())
                continue;
            // SatNOGS DB files are told by their content, not by the source's name, so such a file
            // under an added source takes this path too. It leaves before the element check, which
            // is for sets.
            if (SatnogsKindOf(reply.Body) != SatnogsKind::None) {
                TakeSatnogsReply(reply, folder, outcome);
                continue;
            }
            // Read before anything is written: the check, the change counts and the comparison of
            // bytes below all need the old state.
            const OldFile old = ReadOldFile(folder, name);
            // Forced, a file of far fewer sets is taken too: it is how a file that once came
            // back too large (a wrong group) is replaced.
            const int setsToKeep = options.Force ? 0 : int(old.Sets.size());
            const ElementCheck check = CheckElementReply(reply.Body, reply.ContentLength,
                                                         reply.ContentType, setsToKeep, name);
            // A broken-off download is refused even when the part that arrived passes the check.
            // If the check fails as well, its reason is the one reported.
            if (!check.Accepted || reply.Failed) {
                outcome.Problem = QStringLiteral("%1: %2").arg(
                    reply.Host,
                    check.Accepted
                        ? QStringLiteral("the download broke off (%1)").arg(reply.ErrorText)
                        : check.Reason);
                continue;
            }
            const QString path =
                QDir(folder).filePath(name + QLatin1Char('.') + ElementSuffix(check.Format));
            outcome.File = path;
            outcome.Sets = int(check.Sets.size());
            outcome.Changes = CompareElementSets(old.Sets, check.Sets);
            // Both must match: the same bytes under another suffix still have to be written under
            // the new name.
            if (path == old.Path && reply.Body == old.Bytes) {
                outcome.Outcome = SourceOutcome::Result::Same;
                continue;
            }
            // Written before the other files are removed, so an Error thrown here leaves them in
            // place.
            WriteFileAtomically(path, reply.Body);
            // A source whose format changed leaves no file of the old format behind.
            for (const QString& other : SourceFiles(folder, name)) {
                if (other != path)
                    QFile::remove(other);
            }
            outcome.Outcome = SourceOutcome::Result::Replaced;
        } catch (const Error& e) {
            outcome.Problem = e.Message();
        }
    }
    return outcomes;
}
