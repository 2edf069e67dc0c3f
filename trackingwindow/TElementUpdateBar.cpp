/*
 * Runs the element update behind one button and reports it in the message area beside it.
 * StartUpdate copies what the update needs, starts a thread and returns at once; that thread reads
 * the settings, fetches the sources and builds the result text. It never touches the controls:
 * progress and result come back as queued calls to ShowProgress and Finish on the widget's thread.
 * FThread doubles as the running flag, set by StartUpdate and cleared by Finish, and FCancel
 * carries the destructor's wish to stop to the thread.
 */
#include "TElementUpdateBar.h"

#include "ElementUpdate.h"
#include "Errors.h"
#include "PlanUpdateSummary.h"
#include "TMessageArea.h"
#include "TrackerSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>

namespace {

QString Bytes(qint64 bytes) {
    // Exact below 10240 bytes, from there rounded to the nearest kB by the added 512: 10751 gives
    // 10 kB, 10752 gives 11 kB.
    if (bytes < 10 * 1024)
        return QCoreApplication::translate("TElementUpdateBar", "%1 bytes").arg(bytes);
    return QCoreApplication::translate("TElementUpdateBar", "%1 kB").arg((bytes + 512) / 1024);
}

QString ProgressText(const UpdateProgress& progress) {
    QStringList sources;
    for (const UpdateProgress::Source& source : progress.Sources) {
        // Finished is asked first, so a source that has ended reads as done whatever its total. A
        // total of 0 or less counts as unknown and the amount received stands alone.
        if (source.Finished)
            sources << QCoreApplication::translate("TElementUpdateBar", "%1 done (%2)")
                           .arg(source.Name, Bytes(source.Received));
        else if (source.Total > 0)
            sources << QCoreApplication::translate("TElementUpdateBar", "%1 %2 of %3")
                           .arg(source.Name, Bytes(source.Received), Bytes(source.Total));
        else
            sources << QStringLiteral("%1 %2").arg(source.Name, Bytes(source.Received));
    }
    // The joined names go in last: a chained arg() would take a "%1" inside a name put in earlier
    // for a place of its own.
    return QCoreApplication::translate("TElementUpdateBar",
                                       "Updating elements, %1 of %2 sources done: %3")
        .arg(progress.Finished())
        .arg(progress.Sources.size())
        .arg(sources.join(QStringLiteral(", ")));
}

} // namespace

TElementUpdateBar::TElementUpdateBar(TrackingSources sources, QWidget* parent,
                                     std::function<double()> clock)
    : QWidget(parent), FSources(std::move(sources)),
      FClock(clock ? std::move(clock) : TrackingClock(SystemTrackingNow)) {
    setObjectName(QStringLiteral("ElementUpdateBar"));
    btnUpdateElements = new QPushButton(tr("&Update elements"), this);
    btnUpdateElements->setObjectName(QStringLiteral("btnUpdateElements"));
    btnUpdateElements->setToolTip(
        tr("Downloads the element files as \"velmora-tracker update\" does"));
    // One line per source, each of which may quote a server: never more than the area.
    lblUpdate = new TMessageArea(this);
    lblUpdate->setObjectName(QStringLiteral("lblUpdate"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(btnUpdateElements, 0, Qt::AlignTop);
    layout->addWidget(lblUpdate, 1);
    connect(btnUpdateElements, &QPushButton::clicked, this, [this] { StartUpdate(); });
}

TElementUpdateBar::~TElementUpdateBar() {
    // FCancel is made before FThread in StartUpdate, so it can be followed here whenever a thread
    // is set.
    if (FThread) {
        *FCancel = true;
        FThread->wait();
    }
}

// True until Finish has run, not just until the thread's work is over, so the result is about to
// show when this turns false.
bool TElementUpdateBar::Updating() const {
    return !FThread.isNull();
}

QString TElementUpdateBar::Line() const {
    return lblUpdate->Text();
}

void TElementUpdateBar::ShowLine(const QString& line) {
    lblUpdate->SetText(line);
    emit ProgressShown(line);
}

void TElementUpdateBar::ShowProgress(const UpdateProgress& progress) {
    // Progress that arrives with no update running is dropped, so that it cannot overwrite the
    // result.
    if (FThread)
        ShowLine(ProgressText(progress));
}

void TElementUpdateBar::StartUpdate() {
    if (FThread)
        return;
    btnUpdateElements->setEnabled(false);
    ShowLine(tr("Updating elements…"));
    // A new flag for each run, shared with the thread's lambda, so the thread's copy of the
    // pointer keeps it alive.
    FCancel = std::make_shared<std::atomic_bool>(false);
    // Copied here, as are the flag and the time-out below, so that the thread reads no member the
    // widget may change meanwhile.
    const TrackingSources sources = FSources;
    // The bar's clock is read here only: the thread runs on the start time and the real
    // seconds since.
    const double startedAt = FClock();
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The lambda holds its own copy of the started timer. With a start at 1000 and 2500 ms elapsed
    // it gives 1002.5, and a change of the system clock during the update does not shift it.
    const std::function<double()> clock = [startedAt, sinceStart] {
        return startedAt + sinceStart.elapsed() / 1000.0;
    };
    const std::shared_ptr<std::atomic_bool> cancel = FCancel;
    const int timeoutMs = FTimeoutMs;
    // The thread never outlives this widget (the destructor waits for it), so its queued calls
    // always find the widget or are dropped with it.
    FThread = QThread::create([this, sources, clock, cancel, timeoutMs] {
        QString result;
        try {
            // Opened inside the try, so that settings that throw an Error end as a message in the
            // line.
            TrackerSettings settings(sources.SettingsFile);
            const QList<ElementSource> configured = ConfiguredSources(settings);
            if (configured.isEmpty()) {
                result = tr("No element sources left: add one with "
                            "\"velmora-tracker update --source NAME=URL\".");
            } else {
                UpdateOptions options;
                options.TimeoutMs = timeoutMs;
                options.NowUnix = clock;
                options.Cancelled = [cancel] { return cancel->load(); };
                // Some ten lines a second at most: a fast download reports every few kB.
                QElapsedTimer sinceShown;
                options.Progress = [this, &sinceShown](const UpdateProgress& progress) {
                    // The report in which the last source ends passes the limit below, or the
                    // count could stay one short.
                    const bool ended = progress.Finished() == progress.Sources.size();
                    // The timer is invalid until the first report, which therefore always shows.
                    // After that, with reports at 0, 40 and 120 ms, the one at 40 is dropped and
                    // the one at 120 shows.
                    if (sinceShown.isValid() && sinceShown.elapsed() < 100 && !ended)
                        return;
                    sinceShown.start();
                    QMetaObject::invokeMethod(
                        this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
                };
                // Must be read before the update changes the folder, as the summary below compares
                // the two states.
                const TunableSatellites before =
                    ReadTunableSatellites(sources.ElementFolder, sources.CatalogueFile);
                const std::vector<SourceOutcome> outcomes =
                    UpdateElementFolder(configured, sources.ElementFolder, settings, options);
                QStringList lines;
                for (const SourceOutcome& outcome : outcomes)
                    lines << OutcomeText(outcome, clock(), sources.ElementFolder);
                // The tunable count only: the records left out are the terminal's to list.
                const QStringList tunable = TunableSummaryLines(
                    before,
                    ReadTunableSatellitesAfter(before, outcomes, sources.ElementFolder,
                                               sources.CatalogueFile),
                    outcomes);
                if (!tunable.isEmpty())
                    lines << tunable.last();
                result = lines.join(QLatin1Char('\n'));
            }
        } catch (const Error& e) {
            // The text takes the result's place and the call below is still posted, so the button
            // comes back after an Error too.
            result = tr("Elements not updated: %1").arg(e.Message());
        }
        QMetaObject::invokeMethod(
            this, [this, result] { Finish(result); }, Qt::QueuedConnection);
    });
    connect(FThread, &QThread::finished, FThread, &QObject::deleteLater);
    FThread->start(QThread::LowPriority);
}

// Runs on the widget's thread as the last queued call of an update. FThread is cleared before the
// signals go out, so a slot on UpdateFinished sees Updating() false and may start the next update.
void TElementUpdateBar::Finish(const QString& result) {
    if (FThread)
        FThread->wait(); // its last act was to post this
    FThread = nullptr;
    btnUpdateElements->setEnabled(true);
    ShowLine(result);
    emit UpdateFinished();
}
