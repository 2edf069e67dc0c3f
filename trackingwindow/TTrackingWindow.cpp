/*
 * Lists coming satellite passes in a table, shows the picked one on a sky plot with its live
 * values, and publishes the range rate of one followed satellite. A search on a worker thread ends
 * in ShowReading, which rebuilds the models and rows; Tick then refreshes the live cells each
 * second and lets Automatic choose what to follow. FollowRow sets up a publisher, a model and a
 * schedule, and PublishDue works from them on its own timer. Table rows and search entries are
 * different indices, joined by FRows. Choices are saved as they change, the window's place on
 * closing.
 */
#include "TTrackingWindow.h"

#include "AutomaticChoice.h"
#include "CommaText.h"
#include "DopplerShift.h"
#include "ElementFolder.h"
#include "ElementFolderCache.h"
#include "PassRowText.h"
#include "SatnogsPlanSource.h"
#include "Sgp4.h"
#include "TElementUpdateBar.h"
#include "TMessageArea.h"
#include "TRotatorLine.h"
#include "TSkyPlot.h"
#include "TStationDialog.h"
#include "TrackingKey.h"
#include "TrackingValues.h"
#include "XMLInifile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// These numbers index the header labels and the sample texts for the widths in BuildControls as
// well as the cells, so a new column has to go in at the same place in all three, before ColCount.
enum Column {
    ColSatellite,
    ColAos,
    ColHighest,
    ColDuration,
    ColAosAzimuth,
    ColLosAzimuth,
    ColAzimuth,
    ColElevation,
    ColPlan, // where the plan to tune it comes from
    ColCount
};

// Downloaded elements are renewed daily; a week old, positions and Doppler drift enough to say.
constexpr double OldElementDays = 7;

const QString TrackingSection = QStringLiteral("/Tracking");

// The ticked satellites as one comma text, each name quoted (a name may hold blanks or commas).
QString TickedText(const QSet<QString>& ticked) {
    // A QSet gives its names in no fixed order; sorting makes the same ticks give the same text at
    // each save. A quote inside a name is doubled, so A"B is written as "A""B".
    QStringList names(ticked.begin(), ticked.end());
    names.sort();
    for (QString& name : names)
        name = QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    return names.join(QLatin1Char(','));
}

// Reckoned on the system clock, not the window's, so replaying an old pass does not change which
// elements count as old. The limit is 7 × 86400 = 604800 seconds; a set exactly that old is not
// yet marked.
bool ElementsOld(const TwoLineElements& set) {
    return SystemTrackingNow() - set.EpochUnix > OldElementDays * 86400;
}

// ReadComingPasses with SatNOGS DB's plans kept between searches, which run one at a time.
TTrackingWindow::PassesSearch DefaultSearch(const QString& elementFolder) {
    const auto plans = std::make_shared<SatnogsPlanSource>(elementFolder);
    return [plans](const TrackingSources& sources, const ComingPassesQuery& query,
                   ElementFolderCache* cache) {
        return ReadComingPasses(sources, query, cache, plans.get());
    };
}

} // namespace

// The default search is built from FSources after the parameter has been moved into it, so the
// class has to declare FSources ahead of FSearch. The steps below depend on their order too:
// RestorePlace measures the columns and sizes the splitter that BuildControls makes, and Refresh
// comes last so that the first search asks with the restored filters.
TTrackingWindow::TTrackingWindow(TrackingSources sources, QString settingsFile, QWidget* parent,
                                 TrackingClock clock, PassesSearch search)
    : QWidget(parent, Qt::Window), FSources(std::move(sources)),
      FSettingsFile(std::move(settingsFile)), FClock(clock ? std::move(clock) : SystemTrackingNow),
      FElementCache(std::make_shared<ElementFolderCache>()),
      FSearch(search ? std::move(search) : DefaultSearch(FSources.ElementFolder)) {
    setObjectName(QStringLiteral("TrackingWindow"));
    setWindowTitle(tr("Tracking"));
    BuildControls();
    RestorePlace();
    RestoreState();
    tmrTick = new QTimer(this);
    tmrTick->setObjectName(QStringLiteral("tmrTick"));
    tmrTick->setInterval(1000);
    connect(tmrTick, &QTimer::timeout, this, [this] { Tick(); });
    tmrTick->start();
    Refresh();
}

TTrackingWindow::~TTrackingWindow() {
    // The rotator line parks the antennas at the window's clock: it goes while the window is
    // still whole, not with the other children after this destructor.
    delete RotatorLine;
    RotatorLine = nullptr;
    // The search under way is waited for; its result is dropped with the window.
    if (FSearchThread)
        FSearchThread->wait();
}

// Builds the widgets with their default values, lays them out and only then connects them. The
// defaults set here are also what RestoreState falls back on for filter values the file lacks.
void TTrackingWindow::BuildControls() {
    auto* filters = new QHBoxLayout;
    spnMinElevation = new QSpinBox(this);
    spnMinElevation->setObjectName(QStringLiteral("spnMinElevation"));
    spnMinElevation->setRange(0, 89);
    spnMinElevation->setSuffix(QStringLiteral("°"));
    spnHours = new QSpinBox(this);
    spnHours->setObjectName(QStringLiteral("spnHours"));
    spnHours->setRange(1, 168);
    spnHours->setValue(24);
    spnHours->setSuffix(tr(" h"));
    chkOnlyCatalogue = new QCheckBox(tr("Only satellites Velmora can tune"), this);
    chkOnlyCatalogue->setObjectName(QStringLiteral("chkOnlyCatalogue"));
    chkOnlyCatalogue->setToolTip(
        tr("Those Satellite.xml lists and those SatNOGS DB's downloaded plans give"));
    chkOnlyCatalogue->setChecked(true);
    // One row per pass: the table reads as a timetable of the hours ahead, in AOS order, with the
    // same columns, and a satellite's rows sort among the others' as its passes come.
    chkLaterPasses = new QCheckBox(tr("&Later passes"), this);
    chkLaterPasses->setObjectName(QStringLiteral("chkLaterPasses"));
    chkLaterPasses->setToolTip(
        tr("A row for every pass within the hours ahead, not only the next one"));
    auto* minLabel = new QLabel(tr("Minimum &elevation"), this);
    minLabel->setBuddy(spnMinElevation);
    auto* hoursLabel = new QLabel(tr("&Hours ahead"), this);
    hoursLabel->setBuddy(spnHours);
    filters->addWidget(minLabel);
    filters->addWidget(spnMinElevation);
    filters->addSpacing(12);
    filters->addWidget(hoursLabel);
    filters->addWidget(spnHours);
    filters->addSpacing(12);
    filters->addWidget(chkOnlyCatalogue);
    filters->addStretch();

    tblPasses = new QTableWidget(0, ColCount, this);
    tblPasses->setObjectName(QStringLiteral("tblPasses"));
    tblPasses->setHorizontalHeaderLabels({tr("Satellite"), tr("AOS"), tr("Highest"), tr("Duration"),
                                          tr("AOS az"), tr("LOS az"), tr("Az"), tr("El"),
                                          tr("Plan")});
    tblPasses->horizontalHeaderItem(ColHighest)->setToolTip(tr("Highest elevation"));
    tblPasses->horizontalHeaderItem(ColAosAzimuth)->setToolTip(tr("Azimuth at AOS"));
    tblPasses->horizontalHeaderItem(ColLosAzimuth)->setToolTip(tr("Azimuth at LOS"));
    tblPasses->horizontalHeaderItem(ColAzimuth)->setToolTip(tr("Azimuth now"));
    tblPasses->horizontalHeaderItem(ColElevation)->setToolTip(tr("Elevation now"));
    tblPasses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPasses->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblPasses->setSelectionMode(QAbstractItemView::SingleSelection);
    tblPasses->verticalHeader()->hide();
    tblPasses->horizontalHeader()->setStretchLastSection(true);
    // Widths from the texts the columns hold, set once: a refill never undoes the operator's.
    {
        const QFontMetrics metrics(tblPasses->font());
        const int pad = metrics.averageCharWidth() + 10;
        const int box = tblPasses->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
        const char* widest[ColCount] = {
            "FO-29 (JAS)", "Tue 22:40:11 (up)", "Highest", "10:42:19", "AOS az", "LOS az", "359.9°",
            "89.9°",       "Satellite.xml"};
        // Each column takes the wider of its sample text and its header, plus the padding; the
        // first also gets room for the tick box. With an average character of 7 pixels the padding
        // is 17, so a text of 110 under a header of 30 gives 127.
        for (int column = 0; column < ColCount; ++column) {
            const int header =
                QFontMetrics(tblPasses->horizontalHeader()->font())
                    .horizontalAdvance(tblPasses->horizontalHeaderItem(column)->text());
            const int text = metrics.horizontalAdvance(QString::fromUtf8(widest[column]));
            tblPasses->setColumnWidth(column, std::max(text, header) + pad +
                                                  (column == ColSatellite ? box : 0));
        }
    }

    lblElements = new QLabel(this);
    lblElements->setObjectName(QStringLiteral("lblElements"));
    lblOldElements = new QLabel(this);
    lblOldElements->setObjectName(QStringLiteral("lblOldElements"));
    {
        const int size = lblElements->fontMetrics().height();
        lblOldElements->setPixmap(
            style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
    }
    lblOldElements->hide();
    lblStation = new QLabel(this);
    lblStation->setObjectName(QStringLiteral("lblStation"));
    // What is missing or damaged may quote a file or a server: it never grows the window.
    lblProblems = new TMessageArea(this);
    lblProblems->setObjectName(QStringLiteral("lblProblems"));
    btnFollow = new QPushButton(tr("&Follow"), this);
    btnFollow->setObjectName(QStringLiteral("btnFollow"));
    btnStop = new QPushButton(tr("&Stop"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    chkAutomatic = new QCheckBox(tr("&Automatic"), this);
    chkAutomatic->setObjectName(QStringLiteral("chkAutomatic"));
    chkAutomatic->setToolTip(tr("Follows the ticked satellites pass after pass"));
    lblFollow = new TMessageArea(this, 2);
    lblFollow->setObjectName(QStringLiteral("lblFollow"));
    lblAutomatic = new QLabel(this);
    lblAutomatic->setObjectName(QStringLiteral("lblAutomatic"));
    auto* follow = new QHBoxLayout;
    follow->addWidget(btnFollow);
    follow->addWidget(btnStop);
    follow->addWidget(chkAutomatic);
    follow->addWidget(lblFollow, 1);
    // Single shot: PublishDue starts it again with the wait worked out anew, so it falls silent by
    // itself once nothing is followed.
    tmrPublish = new QTimer(this);
    tmrPublish->setObjectName(QStringLiteral("tmrPublish"));
    tmrPublish->setSingleShot(true);
    tmrPublish->setTimerType(Qt::PreciseTimer);

    auto* status = new QHBoxLayout;
    status->addWidget(lblOldElements);
    status->addWidget(lblElements);
    status->addStretch();
    status->addWidget(lblStation);
    btnStation = new QPushButton(tr("S&tation…"), this);
    btnStation->setObjectName(QStringLiteral("btnStation"));
    status->addWidget(btnStation);
    // Fetches are dated on the system clock, whatever the window's clock replays: the two hours
    // between fetches are the servers' real hours.
    UpdateBar = new TElementUpdateBar(FSources, this);

    SkyPlot = new TSkyPlot(this);
    auto* readout = new QFormLayout;
    const struct {
        QLabel** Label;
        const char* Name;
        const char* Caption;
    } readouts[] = {{&lblAzimuth, "lblAzimuth", "Azimuth"},
                    {&lblElevation, "lblElevation", "Elevation"},
                    {&lblRange, "lblRange", "Range"},
                    {&lblRangeRate, "lblRangeRate", "Range rate"},
                    {&lblUplinkDoppler, "lblUplinkDoppler", "TX correction"},
                    {&lblDownlinkDoppler, "lblDownlinkDoppler", "RX correction"}};
    lblSelected = new QLabel(this);
    lblSelected->setObjectName(QStringLiteral("lblSelected"));
    QFont bold = lblSelected->font();
    bold.setBold(true);
    lblSelected->setFont(bold);
    readout->addRow(lblSelected);
    for (const auto& r : readouts) {
        *r.Label = new QLabel(this);
        (*r.Label)->setObjectName(QString::fromLatin1(r.Name));
        (*r.Label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        readout->addRow(QString::fromLatin1(r.Caption), *r.Label);
    }
    auto* sky = new QWidget(this);
    auto* skyLayout = new QVBoxLayout(sky);
    skyLayout->setContentsMargins(0, 0, 0, 0);
    skyLayout->addWidget(SkyPlot, 1);
    skyLayout->addLayout(readout);
    // The lines that pile up (Automatic's switches, what cannot be read) stand under the table,
    // which gives them its room: the plot keeps its size whatever they say.
    auto* passes = new QWidget(this);
    auto* passesLayout = new QVBoxLayout(passes);
    passesLayout->setContentsMargins(0, 0, 0, 0);
    passesLayout->addWidget(tblPasses, 1);
    // Under the table it changes: a narrow window keeps room for the filters above.
    passesLayout->addWidget(chkLaterPasses);
    passesLayout->addWidget(lblAutomatic);
    passesLayout->addWidget(lblProblems);
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(passes);
    splitter->addWidget(sky);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(splitter, 1);
    layout->addLayout(follow);
    // May give nothing, so calls on RotatorLine are behind a test throughout the class. It gets
    // the window's clock, not the system's, so that it goes by a replayed time too.
    RotatorLine = TRotatorLine::ForSettings(
        FSources.SettingsFile, [this] { return Now(); }, this);
    if (RotatorLine) {
        // The rotator plans the passes the table lists, above the same elevation.
        RotatorLine->SetMinElevation(spnMinElevation->value());
        layout->addWidget(RotatorLine);
    }
    layout->addLayout(status);
    layout->addWidget(UpdateBar);

    // Connected after the defaults are set: a handler run during the building would call SaveState
    // and write the defaults over the saved choices before RestoreState has read them.
    connect(spnMinElevation, qOverload<int>(&QSpinBox::valueChanged), this, [this](int degrees) {
        if (RotatorLine)
            RotatorLine->SetMinElevation(degrees);
        SaveState();
        Refresh();
    });
    connect(spnHours, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
        SaveState();
        Refresh();
    });
    connect(chkOnlyCatalogue, &QCheckBox::toggled, this, [this] {
        SaveState();
        Refresh();
    });
    connect(chkLaterPasses, &QCheckBox::toggled, this, [this] {
        SaveState();
        ShowReading(FReading);
    });
    // Runs when the pick moves. Code that selects a row under a signal blocker has to bring the
    // display up itself, as ShowReading and PickFollowed do.
    connect(tblPasses, &QTableWidget::currentCellChanged, this, [this] {
        ShowSelectedTrack();
        ShowSelectedNow();
        UpdateFollowButtons();
        SaveState();
    });
    connect(btnFollow, &QPushButton::clicked, this, [this] { Follow(); });
    connect(btnStop, &QPushButton::clicked, this, [this] {
        // Automatic goes off first; left on, it could choose the satellite again at the next tick
        // and undo the stop.
        chkAutomatic->setChecked(false);
        StopFollowing();
    });
    connect(chkAutomatic, &QCheckBox::toggled, this, [this] {
        FResumeAutomatic = false; // the operator's own choice from here on
        SaveState();
        RunAutomatic();
    });
    connect(tblPasses, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() != ColSatellite || !(item->flags() & Qt::ItemIsUserCheckable))
            return;
        const bool ticked = item->checkState() == Qt::Checked;
        if (ticked)
            FTicked.insert(item->text());
        else
            FTicked.remove(item->text());
        {
            // The satellite's other passes are ticked with it.
            const QSignalBlocker quiet(tblPasses);
            // Signals are blocked here because each row changed would otherwise run this handler
            // again, saving the file and running Automatic once per row. The name ties the rows
            // together: a tick belongs to the satellite, not to one pass.
            for (int row = 0; row < tblPasses->rowCount(); ++row) {
                QTableWidgetItem* other = tblPasses->item(row, ColSatellite);
                if (other != item && other->text() == item->text() &&
                    (other->flags() & Qt::ItemIsUserCheckable))
                    other->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
            }
        }
        SaveState();
        RunAutomatic();
    });
    connect(tmrPublish, &QTimer::timeout, this, [this] { PublishDue(); });
    connect(UpdateBar, &TElementUpdateBar::UpdateFinished, this, [this] { Refresh(); });
    connect(btnStation, &QPushButton::clicked, this, [this] { EditStation(); });
    UpdateFollowButtons();
}

double TTrackingWindow::Now() const {
    return FClock();
}

ComingPassesQuery TTrackingWindow::Query() const {
    ComingPassesQuery query;
    query.FromUnix = Now();
    query.Hours = spnHours->value();
    query.MinElevationDeg = spnMinElevation->value();
    query.OnlyCatalogue = chkOnlyCatalogue->isChecked();
    return query;
}

// Asks for a search without waiting for it. Requests made while one runs are merged into a single
// flag: five changes of a spin box during a search lead to one more search, started by SearchEnded
// with the values then in the controls.
void TTrackingWindow::Refresh() {
    // A search that takes longer than the refreshes come (a huge element file, a slow machine)
    // must not start one thread after another, each holding a whole reading.
    if (FSearchThread) {
        FRefreshPending = true;
        return;
    }
    StartSearch();
}

// To be called only when no search is running, as Refresh and SearchEnded see to: it overwrites
// FSearchThread, and the one element cache is shared with the worker. The copies below let the
// worker run without reading members or widgets that the window goes on changing.
void TTrackingWindow::StartSearch() {
    FRefreshPending = false;
    const TrackingSources sources = FSources;
    const ComingPassesQuery query = Query();
    const std::shared_ptr<ElementFolderCache> cache = FElementCache;
    const PassesSearch search = FSearch;
    // The thread never outlives the window (the destructor waits for it), so its queued call
    // finds the window or is dropped with it.
    FSearchThread = QThread::create([this, sources, query, cache, search] {
        ComingPassesReading reading;
        try {
            reading = search(sources, query, cache.get());
        } catch (const std::exception& e) {
            reading.Problems << tr("Passes not searched: %1").arg(QString::fromUtf8(e.what()));
        }
        // Posted after a caught exception too, with the problem in the reading: SearchEnded is
        // what clears FSearchThread, and as long as that is set Refresh starts nothing. The queued
        // connection makes it run on the window's thread, where widgets may be touched.
        QMetaObject::invokeMethod(
            this, [this, reading = std::move(reading)] { SearchEnded(reading); },
            Qt::QueuedConnection);
    });
    connect(FSearchThread, &QThread::finished, FSearchThread, &QObject::deleteLater);
    FSearchThread->start(QThread::LowPriority);
}

void TTrackingWindow::SearchEnded(const ComingPassesReading& reading) {
    if (FSearchThread)
        FSearchThread->wait(); // its last act was to post this
    // Cleared before the next step, since StartSearch sets it again and Tick, reached through
    // ShowReading, tests it before asking for a new search.
    FSearchThread = nullptr;
    if (FRefreshPending) {
        StartSearch(); // this result answers inputs that have changed since
        return;
    }
    ShowReading(reading);
}

// Makes a reading the current one and rebuilds what hangs on it: the followed pass, the models,
// the rows, the cells and the pick. FModels has one model per entry of the list, at the same
// index; FRows has one or more rows per entry, in table order. The Later passes box calls it with
// FReading itself to lay the table out again without a search; the address test then skips the
// copy.
void TTrackingWindow::ShowReading(const ComingPassesReading& reading) {
    if (&reading != &FReading)
        FReading = reading;
    // The pass followed is taken from the new search unless it is under way: a filter changed
    // in the middle of a pass does not end it.
    if (!FFollowed.isEmpty() && !(FFollowedPass && FFollowedPass->Underway(Now()))) {
        // Following goes on even if the satellite is not in the new list: only the pass is dropped
        // here, while FFollowed and the model made by FollowRow stay.
        FFollowedPass.reset();
        for (const ComingPass& pass : FReading.List.Passes)
            if (pass.Satellite == FFollowed)
                FFollowedPass = pass;
    }
    // The pick stays on the same pass, else on the same satellite.
    QString selected;
    // FReading is already the new reading here, but FRows and the cells still show the old one. So
    // the pick's name and AOS are read from the cell, where the last fill stored them; looking
    // them up through FRows would mix the two.
    double selectedAos = 0;
    if (const int row = SelectedRow(); row >= 0) {
        selected = tblPasses->item(row, ColSatellite)->text();
        selectedAos = tblPasses->item(row, ColSatellite)->data(Qt::UserRole).toDouble();
    }
    if (!FRestoredPick.isEmpty())
        selected = FRestoredPick;

    FModels.clear();
    FRows.clear();
    const Station station = FReading.Position ? FReading.Position->Observer() : Station(0, 0);
    for (size_t entry = 0; entry < FReading.List.Passes.size(); ++entry) {
        FModels.push_back(std::make_unique<Sgp4>(FReading.List.Passes[entry].Elements));
        // Pass number 0 is the entry's next pass, and n is Later[n - 1]. An entry with two later
        // passes gives rows numbered 0, 1 and 2 when the box is ticked, else only 0.
        FRows.push_back({entry, 0});
        if (chkLaterPasses->isChecked())
            for (size_t later = 1; later <= FReading.List.Passes[entry].Later.size(); ++later)
                FRows.push_back({entry, later});
    }
    if (chkLaterPasses->isChecked())
        std::stable_sort(FRows.begin(), FRows.end(), [this](const ShownRow& a, const ShownRow& b) {
            // A satellite that is always up is not sorted by an AOS; -1e300 is below any Unix
            // time, so it comes first. Stable sorting keeps several such rows in the order of the
            // list.
            const auto key = [this](const ShownRow& row) {
                return FReading.List.Passes[row.Entry].Presence == SkyPresence::AlwaysVisible
                           ? -1e300
                           : PassOfRow(row).AosUnix;
            };
            return key(a) < key(b);
        });

    // Filling the cells would otherwise send itemChanged again and again and rewrite the settings
    // each time a satellite cell changes. The blocker lasts to the end of the method, so selectRow
    // below sends nothing either, and the track, buttons and live values are shown by direct
    // calls.
    const QSignalBlocker quiet(tblPasses); // the selection is put back below
    tblPasses->setRowCount(0);
    tblPasses->setRowCount(int(FRows.size()));
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (int row = 0; row < tblPasses->rowCount(); ++row) {
        const ComingPass& entry = FReading.List.Passes[FRows[size_t(row)].Entry];
        const SatellitePass& pass = PassOfRow(FRows[size_t(row)]);
        for (int column = 0; column < ColCount; ++column) {
            auto* item = new QTableWidgetItem;
            if (column != ColSatellite)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tblPasses->setItem(row, column, item);
        }
        QTableWidgetItem* name = tblPasses->item(row, ColSatellite);
        name->setText(entry.Satellite);
        name->setData(Qt::UserRole, pass.AosUnix);
        // Only satellites with a plan can be ticked for Automatic.
        if (entry.Tunable()) {
            name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
            name->setCheckState(FTicked.contains(entry.Satellite) ? Qt::Checked : Qt::Unchecked);
        }
        if (ElementsOld(entry.Elements)) {
            name->setIcon(warning);
            name->setToolTip(tr("Elements %1 old: positions and Doppler drift; "
                                "update the elements")
                                 .arg(AgeText(SystemTrackingNow() - entry.Elements.EpochUnix)));
        }
        QTableWidgetItem* plan = tblPasses->item(row, ColPlan);
        plan->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (entry.InCatalogue) {
            plan->setText(QStringLiteral("Satellite.xml"));
        } else if (entry.Imported) {
            plan->setText(QStringLiteral("SatNOGS DB"));
            plan->setToolTip(tr("Plan from %1; an entry in Satellite.xml would win")
                                 .arg(FReading.ImportedFrom.value(entry.Satellite)));
        }
        // The text functions take a ComingPass, so the row's own pass is put into a fresh one;
        // entry itself would show the next pass in the rows of later ones.
        ComingPass shown;
        shown.Presence = entry.Presence;
        shown.Pass = pass;
        tblPasses->item(row, ColHighest)->setText(HighestText(shown));
        tblPasses->item(row, ColDuration)->setText(DurationText(shown));
        if (entry.Presence == SkyPresence::Passes && FReading.Position) {
            try {
                const Sgp4& model = *FModels[FRows[size_t(row)].Entry];
                tblPasses->item(row, ColAosAzimuth)
                    ->setText(AngleText(Observe(model, station, pass.AosUnix).AzimuthDeg));
                tblPasses->item(row, ColLosAzimuth)
                    ->setText(AngleText(Observe(model, station, pass.LosUnix).AzimuthDeg));
            } catch (const Error&) {
                // Decayed within the pass: the next search drops it.
            }
        }
    }
    // The pick falls back step by step: the same pass, the same satellite's first row, the
    // followed satellite, then the first row. With a name restored from the file selectedAos is 0,
    // which no coming pass is near, so RowOf gives that satellite's first row.
    int pick = selected.isEmpty() ? -1 : RowOf(selected, selectedAos);
    // The pick kept from the last window answers the first table only.
    if (tblPasses->rowCount() > 0)
        FRestoredPick.clear();
    if (pick < 0 && !FFollowed.isEmpty())
        pick = RowOf(FFollowed, FFollowedPass ? FFollowedPass->Pass.AosUnix : 0);
    if (pick < 0 && tblPasses->rowCount() > 0)
        pick = 0;
    if (pick >= 0)
        tblPasses->selectRow(pick);
    ShowSelectedTrack();
    UpdateFollowButtons();
    // Its line stays in place when empty, so that a problem said later takes no room from the
    // window's buttons.
    lblProblems->SetText(FReading.Problems.join(QLatin1Char('\n')));
    // Fills AOS, azimuth and elevation, which the loop above leaves empty. It can also start
    // Automatic's follow, so it has to come after the rows, the models and the pick are in place.
    Tick();
    ResumeFollow();
    emit PassesShown();
}

// The reference points into FReading and is good only until the next reading replaces it. A row
// with Pass 2 gives Later[1].
const SatellitePass& TTrackingWindow::PassOfRow(const ShownRow& row) const {
    const ComingPass& entry = FReading.List.Passes[row.Entry];
    return row.Pass == 0 ? entry.Pass : entry.Later[row.Pass - 1];
}

int TTrackingWindow::RowOf(const QString& satellite, double aosUnix) const {
    int first = -1;
    for (int row = 0; row < int(FRows.size()) && row < tblPasses->rowCount(); ++row) {
        if (FReading.List.Passes[FRows[size_t(row)].Entry].Satellite != satellite)
            continue;
        if (first < 0)
            first = row;
        // A search again finds the same AOS within a fraction of a second.
        if (std::fabs(PassOfRow(FRows[size_t(row)]).AosUnix - aosUnix) < 30)
            return row;
    }
    return first;
}

// Brings the window to the present, once a second and after each refill. The first loop computes
// each entry once and stores the result in FReading; the second copies it to the cells.
// ShowSelectedNow and RunAutomatic come after both, as the readout shows the look angles stored by
// the first loop.
void TTrackingWindow::Tick() {
    const double now = Now();
    bool passEnded = false;
    const QColor up = [this] {
        QColor c = palette().color(QPalette::Highlight);
        c.setAlpha(90); // over the base colour: readable in light and dark themes
        return c;
    }();
    const Station station = FReading.Position ? FReading.Position->Observer() : Station(0, 0);
    for (size_t entry = 0; entry < FReading.List.Passes.size() && entry < FModels.size(); ++entry) {
        ComingPass& pass = FReading.List.Passes[entry];
        if (pass.Presence == SkyPresence::Passes && now > pass.Pass.LosUnix)
            passEnded = true;
        try {
            pass.Now = Observe(*FModels[entry], station, now);
            pass.AboveHorizon = pass.Now.ElevationDeg > 0;
        } catch (const Error&) {
            pass.AboveHorizon = false; // decayed since the search: the next search drops it
        }
    }
    for (int row = 0; row < tblPasses->rowCount() && row < int(FRows.size()); ++row) {
        const ShownRow& shownRow = FRows[size_t(row)];
        const ComingPass& entry = FReading.List.Passes[shownRow.Entry];
        ComingPass shown;
        shown.Presence = entry.Presence;
        shown.Pass = PassOfRow(shownRow);
        // The look angles now belong to the row of the pass under way or coming next.
        const bool current = shownRow.Pass == 0;
        const bool aboveNow = current && entry.AboveHorizon;
        tblPasses->item(row, ColAos)->setText(AosText(shown, now, QTimeZone::systemTimeZone()));
        tblPasses->item(row, ColAzimuth)
            ->setText(aboveNow ? AngleText(entry.Now.AzimuthDeg) : QString());
        tblPasses->item(row, ColElevation)
            ->setText(aboveNow ? AngleText(entry.Now.ElevationDeg) : QString());
        for (int column = 0; column < ColCount; ++column)
            tblPasses->item(row, column)->setBackground(aboveNow ? QBrush(up) : QBrush());
    }
    ShowStatusLine();
    ShowSelectedNow();
    RunAutomatic();
    // A search under way is shown first; if it still lists the pass, the next tick asks again.
    if (passEnded && !FSearchThread)
        Refresh();
}

// Gives -1 unless the row can be looked up: callers index FRows and the list with it at once and
// test only for a negative value. Before the first reading, or while a new one is being taken
// over, the table and these lists may not fit together.
int TTrackingWindow::SelectedRow() const {
    const int row = tblPasses->currentRow();
    return row >= 0 && row < int(FRows.size()) && FRows[size_t(row)].Entry < FModels.size() ? row
                                                                                            : -1;
}

// Draws the pass of the picked row, which may be a later one, with the model of its entry. A
// satellite without passes, a missing station or elements that no longer compute leave the plot
// empty, not with the track of the previous pick.
void TTrackingWindow::ShowSelectedTrack() {
    const int row = SelectedRow();
    if (row < 0 || !FReading.Position ||
        FReading.List.Passes[FRows[size_t(row)].Entry].Presence != SkyPresence::Passes) {
        SkyPlot->ClearTrack();
        return;
    }
    const ComingPass& pass = FReading.List.Passes[FRows[size_t(row)].Entry];
    try {
        const Station station = FReading.Position->Observer();
        SkyPlot->SetMinElevation(spnMinElevation->value());
        SkyPlot->SetTrack(TrackOfPass(*FModels[FRows[size_t(row)].Entry], station,
                                      PassOfRow(FRows[size_t(row)])));
        if (RotatorLine)
            RotatorLine->ShowPicked(pass.Satellite, pass.Elements, station);
    } catch (const Error&) {
        SkyPlot->ClearTrack();
    }
}

// Shows the look angles Tick stored and computes no position itself, so Tick must have run on the
// current reading. For the row of a later pass it still shows the satellite as it is now.
void TTrackingWindow::ShowSelectedNow() {
    const int row = SelectedRow();
    QList<QLabel*> readouts{lblAzimuth,   lblElevation,     lblRange,
                            lblRangeRate, lblUplinkDoppler, lblDownlinkDoppler};
    if (row < 0) {
        lblSelected->setText(tr("No satellite picked"));
        for (QLabel* label : readouts)
            label->clear();
        SkyPlot->SetNow(std::nullopt);
        return;
    }
    const ComingPass& pass = FReading.List.Passes[FRows[size_t(row)].Entry];
    const LookAngles& look = pass.Now;
    lblSelected->setText(pass.Satellite);
    lblAzimuth->setText(AngleText(look.AzimuthDeg));
    lblElevation->setText(AngleText(look.ElevationDeg));
    lblRange->setText(tr("%1 km").arg(look.RangeKm, 0, 'f', 0));
    lblRangeRate->setText(tr("%1 m/s").arg(look.RangeRateMps, 0, 'f', 1));
    const CentreFrequencies centre = FReading.Frequencies.value(pass.Satellite);
    // The correction tuning applies at the plan's centres, from the engine's own arithmetic;
    // the engine's centre is the midpoint of the edges rounded down to the hertz.
    const auto correction = [&](double hz, int64_t (*applied)(int64_t, double), const char* side) {
        if (!pass.Tunable())
            return tr("no plan to tune");
        // Zero or less counts as no frequency; the upper bound is tested before the conversion to
        // a 64-bit integer below.
        if (hz <= 0 || hz > double(MaxPlanHz))
            return tr("no %1 in its plan").arg(QLatin1String(side));
        // Edges at 145900000 and 145999999 Hz have their midpoint at 145949999.5; floor makes it
        // 145949999, which the correction is computed for, and the label reads 145.950 MHz.
        const auto centreHz = int64_t(std::floor(hz));
        return tr("%1 at %2 MHz")
            .arg(CorrectionKhzText(applied(centreHz, look.RangeRateMps), QChar(0x2212)))
            .arg(centreHz / 1e6, 0, 'f', 3);
    };
    lblUplinkDoppler->setText(correction(centre.UplinkHz, TxCorrection, "uplink"));
    lblDownlinkDoppler->setText(correction(centre.DownlinkHz, RxCorrection, "downlink"));
    SkyPlot->SetNow(look);
}

void TTrackingWindow::UpdateFollowButtons() {
    const int row = SelectedRow();
    const bool plan = row >= 0 && FReading.List.Passes[FRows[size_t(row)].Entry].Tunable();
    btnFollow->setEnabled(plan && FReading.Position.has_value());
    btnFollow->setToolTip(plan || row < 0
                              ? QString()
                              : tr("No plan to tune: neither Satellite.xml nor SatNOGS DB's "
                                   "downloaded plans give one"));
    btnStop->setEnabled(!FFollowed.isEmpty());
}

// FollowRow takes an index into the list of passes, not a table row: with later passes shown,
// table row 3 may be the second pass of entry 0.
void TTrackingWindow::Follow() {
    const int row = SelectedRow();
    FollowRow(row < 0 ? -1 : int(FRows[size_t(row)].Entry));
}

void TTrackingWindow::SetAutomatic(bool on) {
    chkAutomatic->setChecked(on);
}

bool TTrackingWindow::Automatic() const {
    return chkAutomatic->isChecked();
}

// Sets the check boxes and leaves the rest to the itemChanged handler, which updates FTicked,
// saves, and brings the satellite's other rows into line; those then already have the state and
// cause no second round.
void TTrackingWindow::SetTicked(const QString& satellite, bool ticked) {
    for (int row = 0; row < tblPasses->rowCount(); ++row) {
        QTableWidgetItem* item = tblPasses->item(row, ColSatellite);
        if (item->text() == satellite && (item->flags() & Qt::ItemIsUserCheckable))
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

// Runs at each tick of the clock and after each change of the ticks. The followed pass is handed
// to AutomaticChoice only while its satellite is still ticked. An empty choice, or the satellite
// already followed, changes nothing, so a follow is not ended here for want of a choice.
void TTrackingWindow::RunAutomatic() {
    if (!chkAutomatic->isChecked() || !FReading.Position)
        return;
    std::vector<ComingPass> ticked;
    for (const ComingPass& pass : FReading.List.Passes)
        if (pass.Tunable() && FTicked.contains(pass.Satellite))
            ticked.push_back(pass);
    const QString choice = AutomaticChoice(
        ticked, FFollowed, Now(), FTicked.contains(FFollowed) ? FFollowedPass : std::nullopt);
    if (choice.isEmpty() || choice == FFollowed)
        return;
    for (size_t row = 0; row < FReading.List.Passes.size(); ++row) {
        if (FReading.List.Passes[row].Satellite != choice)
            continue;
        FollowRow(int(row));
        if (FFollowed != choice)
            return; // said in the follow line
        // Only the first follow after a start with Automatic on gets this note. It is set after
        // FollowRow, which clears FResumeNote.
        if (FResumeAutomatic) {
            FResumeAutomatic = false;
            FResumeNote = tr("Automatic resumed at start: it was on when Velmora closed.");
            ShowFollowLine();
            emit FollowResumed(FResumeNote);
        }
        const QString when = QDateTime::fromMSecsSinceEpoch(qint64(Now() * 1000))
                                 .toString(QStringLiteral("HH:mm:ss"));
        // The label itself is the list: its lines are split, one is added and the last three are
        // kept. With three there already, the size is 4 and mid(1) drops the oldest.
        QStringList switches = lblAutomatic->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        switches << tr("%1 Automatic switched to %2").arg(when, choice);
        lblAutomatic->setText(
            switches.mid(std::max<qsizetype>(0, switches.size() - 3)).join(QLatin1Char('\n')));
        emit AutomaticSwitched(choice);
        return;
    }
}

// Follows the entry at this index of the list. The publisher is made first, since that can fail:
// no new state is set by then, and EndFollowing also ends a follow that was running. The model and
// station are kept apart from FModels and FReading, so a refill does not disturb the publishing.
void TTrackingWindow::FollowRow(int row) {
    if (row < 0 || row >= int(FReading.List.Passes.size()) || !FReading.Position ||
        !FReading.List.Passes[size_t(row)].Tunable())
        return;
    const ComingPass& pass = FReading.List.Passes[size_t(row)];
    try {
        FPublisher = std::make_unique<TrackingPublisher>(ReadTrackingKey(FSettingsFile),
                                                         PublisherName::Follow);
    } catch (const Error& e) {
        EndFollowing(tr("Not following: %1").arg(e.Message()));
        return;
    }
    FFollowed = pass.Satellite;
    FFollowedPass = pass;
    FFollowModel = std::make_unique<Sgp4>(pass.Elements);
    FFollowStation = FReading.Position->Observer();
    if (RotatorLine)
        RotatorLine->Follow(FFollowed, pass.Elements, *FFollowStation);
    // PublishDue tests only FFollowed and then uses the publisher, the model, the station and this
    // schedule as they are, so all four have to be in place before it is called below.
    FSchedule.emplace(Now(), 1.0);
    FResumeNote.clear();
    PickFollowed();
    UpdateFollowButtons();
    SaveState();
    PublishDue();
}

// Moves the pick to the followed pass, or to the satellite's first row when that pass is not
// listed. As the signal is blocked, the plot and readout are brought up here, while FollowRow
// updates the buttons and saves once afterwards.
void TTrackingWindow::PickFollowed() {
    const int row = RowOf(FFollowed, FFollowedPass ? FFollowedPass->Pass.AosUnix : 0);
    if (row < 0 || row == SelectedRow())
        return;
    {
        const QSignalBlocker quiet(tblPasses); // shown below, also while a refill blocks it
        tblPasses->selectRow(row);
    }
    ShowSelectedTrack();
    ShowSelectedNow();
}

// Takes up the follow saved by the last window, once there is a table to find it in. FResumeFollow
// is set only when Automatic was off, so the two do not compete.
void TTrackingWindow::ResumeFollow() {
    if (FResumeFollow.isEmpty())
        return;
    const QString satellite = FResumeFollow;
    FResumeFollow.clear(); // once, at the first table
    if (!FFollowed.isEmpty())
        return;
    const int row = RowOf(satellite);
    if (row >= 0)
        FollowRow(int(FRows[size_t(row)].Entry));
    if (FFollowed == satellite) {
        // Set after FollowRow, which clears FResumeNote and would wipe a note set earlier.
        FResumeNote = tr("Follow resumed at start: %1 was followed when Velmora "
                         "closed.")
                          .arg(satellite);
    } else {
        FResumeNote = tr("Follow of %1 not resumed: it is not in the table.").arg(satellite);
        // FFollowed is empty here, so this clears the saved name and the next start does not try
        // it again.
        SaveState();
    }
    ShowFollowLine();
    emit FollowResumed(FResumeNote);
}

void TTrackingWindow::ShowFollowLine() {
    lblFollow->SetText(FResumeNote.isEmpty() ? FFollowLine
                                             : FFollowLine + QLatin1Char('\n') + FResumeNote);
}

void TTrackingWindow::StopFollowing() {
    if (FFollowed.isEmpty())
        return;
    EndFollowing(tr("Stopped following %1; the last values stay in place.").arg(FFollowed));
}

// Clears what FollowRow set up, for the Stop button and for failures alike. It leaves Automatic as
// it is, so a caller that wants the stop to last switches that off first. Notes that name the
// satellite or the key are built before the call, while FFollowed and FPublisher still have their
// values.
void TTrackingWindow::EndFollowing(const QString& note) {
    tmrPublish->stop();
    FFollowed.clear();
    FFollowedLook.reset();
    FFollowedPass.reset();
    FFollowModel.reset();
    FSchedule.reset();
    FPublisher.reset();
    if (RotatorLine)
        RotatorLine->Unfollow();
    FFollowLine = note;
    FResumeNote.clear();
    ShowFollowLine();
    UpdateFollowButtons();
    SaveState();
}

// Writes a sample if one is due and sets the timer for the next look. Failures leave through
// EndFollowing, which resets the schedule and the publisher, so those branches must return and not
// go on to Written or the timer.
void TTrackingWindow::PublishDue() {
    if (FFollowed.isEmpty())
        return;
    const double now = Now();
    const double due = FSchedule->NextDue(now);
    if (due <= now) {
        try {
            // The sample is for the instant it is due, as the terminal tracker's are.
            const LookAngles look = Observe(*FFollowModel, *FFollowStation, due);
            if (FPublisher->Publish(FFollowed, look.RangeRateMps) ==
                TrackingPublisher::Result::ForeignWriter) {
                // Off before EndFollowing, or the next tick could follow again beside the other
                // program.
                chkAutomatic->setChecked(false);
                EndFollowing(tr("Another tracking program writes %1: Follow stopped.")
                                 .arg(TrackingKeyDisplayName(FPublisher->Key())));
                return;
            }
            FFollowedLook = look;
        } catch (const Error& e) {
            EndFollowing(tr("Follow stopped: %1").arg(e.Message()));
            return;
        }
        FSchedule->Written();
        FFollowLine = tr("Following %1: RangeRate %2 m/s written at %3")
                          .arg(FFollowed, FPublisher->LastRangeRate(),
                               QDateTime::fromMSecsSinceEpoch(qint64(due * 1000))
                                   .toString(QStringLiteral("HH:mm:ss")));
        ShowFollowLine();
    }
    // Short waits, so that a step of the clock is seen soon.
    const double wait = FSchedule->NextDue(Now()) - Now();
    // With 0.7 s to go the timer is set to 200 ms, so some runs find nothing due; 0.05 s gives 50
    // ms. A time already past is raised to 0 and the next run comes at once.
    tmrPublish->start(int(std::clamp(wait * 1000, 0.0, 200.0)));
}

// open() returns at once, so ticks and publishing go on while the dialog is up. Its accepted
// signal comes only after the station is saved, so the search started then finds the new one in
// the file.
void TTrackingWindow::EditStation() {
    auto* dialog = new TStationDialog(FSources.SettingsFile, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] { Refresh(); });
    dialog->open();
}

void TTrackingWindow::ShowStatusLine() {
    // The age of the elements on the system clock, as the update reckons it: a replayed pass
    // does not make the elements look fresh or not yet published.
    const double age = SystemTrackingNow() - FReading.OldestEpochUnix;
    if (FReading.OldestEpochUnix > 0)
        lblElements->setText(tr("Elements: %1 sets, the oldest used %2 old")
                                 .arg(FReading.SetCount)
                                 .arg(AgeText(age)));
    else
        lblElements->setText(tr("Elements: %1 sets").arg(FReading.SetCount));
    // Old elements: a warning sign and the line in the warning colour, and the rows marked.
    const bool old = FReading.OldestEpochUnix > 0 && age > OldElementDays * 86400;
    // isVisibleTo tells how the label is set even while the window itself is hidden, where
    // isVisible would say false. Thus the palette and the tips are changed only when the elements
    // turn old or fresh, not each second.
    if (old != lblOldElements->isVisibleTo(this)) {
        lblOldElements->setVisible(old);
        QPalette colours = palette();
        if (old)
            colours.setColor(QPalette::WindowText, QColor(200, 40, 20));
        lblElements->setPalette(colours);
        const QString tip = old ? tr("Elements older than %1 days: positions and Doppler drift. "
                                     "Update elements fetches fresh ones.")
                                      .arg(OldElementDays, 0, 'f', 0)
                                : QString();
        lblElements->setToolTip(tip);
        lblOldElements->setToolTip(tip);
    }
    lblStation->setText(FReading.Position ? tr("Station: %1").arg(FReading.Position->Text())
                                          : tr("Station: not set"));
}

// Puts the window back where SavePlace left it. A width or height of 0 stands for nothing saved,
// as do left and top both 0; the size is then worked out from the column widths.
void TTrackingWindow::RestorePlace() {
    int left = 0, top = 0, width = 0, height = 0;
    try {
        TXMLIniFile ini(FSettingsFile);
        ini.OpenNode(QStringLiteral("/Tracking"), true);
        left = ini.ReadInteger(QStringLiteral("Left"), 0);
        top = ini.ReadInteger(QStringLiteral("Top"), 0);
        width = ini.ReadInteger(QStringLiteral("Width"), 0);
        height = ini.ReadInteger(QStringLiteral("Height"), 0);
    } catch (const Error&) {
        // An unreadable settings file: the window opens in the default place.
    }
    if (width > 0 && height > 0) {
        resize(width, height);
    } else {
        // The table's columns side by side with a plot of a good size.
        int columns =
            tblPasses->verticalScrollBar()->sizeHint().width() + 4 * tblPasses->frameWidth();
        for (int column = 0; column < ColCount; ++column)
            columns += tblPasses->columnWidth(column);
        // Columns adding up to 700 pixels give a window 1060 wide, 700 + 320 + 40, and the
        // splitter starts with 700 and 320.
        const int plot = 320;
        resize(columns + plot + 40, 600);
        splitter->setSizes({columns, plot});
    }
    if (left != 0 || top != 0)
        move(left, top);
}

// Reads the choices back with the boxes' signals blocked, since each value set would otherwise run
// a handler that saves a half-restored state and asks for a search.
void TTrackingWindow::RestoreState() {
    const QSignalBlocker quietElevation(spnMinElevation);
    const QSignalBlocker quietHours(spnHours);
    const QSignalBlocker quietCatalogue(chkOnlyCatalogue);
    const QSignalBlocker quietLater(chkLaterPasses);
    const QSignalBlocker quietAutomatic(chkAutomatic);
    try {
        TXMLIniFile ini(FSettingsFile);
        if (!ini.OpenNode(TrackingSection, false))
            return;
        // A value out of a box's range is brought into it by the box.
        spnMinElevation->setValue(
            ini.ReadInteger(QStringLiteral("MinElevation"), spnMinElevation->value()));
        spnHours->setValue(ini.ReadInteger(QStringLiteral("Hours"), spnHours->value()));
        chkOnlyCatalogue->setChecked(
            ini.ReadBool(QStringLiteral("OnlyCatalogue"), chkOnlyCatalogue->isChecked()));
        chkLaterPasses->setChecked(
            ini.ReadBool(QStringLiteral("LaterPasses"), chkLaterPasses->isChecked()));
        const bool automatic = ini.ReadBool(QStringLiteral("Automatic"), false);
        chkAutomatic->setChecked(automatic);
        FResumeAutomatic = automatic;
        FTicked.clear();
        for (const QString& name : ParseCommaText(ini.ReadString(QStringLiteral("Ticked"), {})))
            if (!name.isEmpty())
                FTicked.insert(name);
        FRestoredPick = ini.ReadString(QStringLiteral("Picked"), {});
        // Automatic chooses for itself what to follow.
        if (!automatic)
            FResumeFollow = ini.ReadString(QStringLiteral("Following"), {});
    } catch (const Error&) {
        // An unreadable settings file or a damaged value: the window opens with its defaults
        // from there on.
    }
    // The blocked valueChanged would have passed this on, so it is handed over here, also when
    // reading stopped at an error.
    if (RotatorLine)
        RotatorLine->SetMinElevation(spnMinElevation->value());
}

// Writes the choices together after each change. Before the first table there is no row to name,
// so the restored pick is written back; else a filter changed early would erase it from the file.
void TTrackingWindow::SaveState() {
    const int row = SelectedRow();
    const QString picked = row >= 0 ? tblPasses->item(row, ColSatellite)->text() : FRestoredPick;
    try {
        TXMLIniFile ini(FSettingsFile);
        ini.OpenNode(TrackingSection, true);
        ini.WriteInteger(QStringLiteral("MinElevation"), spnMinElevation->value());
        ini.WriteInteger(QStringLiteral("Hours"), spnHours->value());
        ini.WriteBool(QStringLiteral("OnlyCatalogue"), chkOnlyCatalogue->isChecked());
        ini.WriteBool(QStringLiteral("LaterPasses"), chkLaterPasses->isChecked());
        ini.WriteBool(QStringLiteral("Automatic"), chkAutomatic->isChecked());
        ini.WriteString(QStringLiteral("Ticked"), TickedText(FTicked));
        ini.WriteString(QStringLiteral("Picked"), picked);
        ini.WriteString(QStringLiteral("Following"), FFollowed);
        ini.CloseNode();
        ini.UpdateFile();
    } catch (const Error&) {
        // Not kept this time; the window works on, and the next change tries again.
    }
}

// Answers from the file alone, so no window has to exist. Automatic on or a saved followed
// satellite are the two states a new window resumes from; an unreadable file or a missing section
// counts as neither.
bool TTrackingWindow::FollowWasRunning(const QString& settingsFile) {
    try {
        TXMLIniFile ini(settingsFile);
        if (!ini.OpenNode(TrackingSection, false))
            return false;
        return ini.ReadBool(QStringLiteral("Automatic"), false) ||
               !ini.ReadString(QStringLiteral("Following"), {}).isEmpty();
    } catch (const Error&) {
        return false;
    }
}

void TTrackingWindow::SavePlace() {
    TXMLIniFile ini(FSettingsFile);
    ini.OpenNode(TrackingSection, true);
    ini.WriteInteger(QStringLiteral("Left"), x());
    ini.WriteInteger(QStringLiteral("Top"), y());
    ini.WriteInteger(QStringLiteral("Width"), width());
    ini.WriteInteger(QStringLiteral("Height"), height());
    ini.CloseNode();
    ini.UpdateFile();
}

// Neither closing nor the destructor calls EndFollowing, which would save an empty Following. The
// name of a satellite still followed therefore stays in the file for ResumeFollow at the next
// start.
void TTrackingWindow::closeEvent(QCloseEvent* event) {
    try {
        SavePlace();
    } catch (const Error&) {
        // The place is not worth keeping the window open for.
    }
    event->accept();
}
