#include "TTrackingWindow.h"

#include "AutomaticChoice.h"
#include "DopplerShift.h"
#include "ElementFolder.h"
#include "ElementFolderCache.h"
#include "PassRowText.h"
#include "Sgp4.h"
#include "TElementUpdateBar.h"
#include "TMessageArea.h"
#include "TRotatorLine.h"
#include "TSkyPlot.h"
#include "TStationDialog.h"
#include "TrackingKey.h"
#include "XMLInifile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

enum Column { ColSatellite, ColAos, ColHighest, ColDuration, ColAzimuth, ColElevation, ColCount };

} // namespace

TTrackingWindow::TTrackingWindow(TrackingSources sources, QString settingsFile, QWidget* parent,
                                 TrackingClock clock, PassesSearch search)
    : QWidget(parent, Qt::Window), FSources(std::move(sources)),
      FSettingsFile(std::move(settingsFile)), FClock(clock ? std::move(clock) : SystemTrackingNow),
      FElementCache(std::make_shared<ElementFolderCache>()),
      FSearch(search ? std::move(search) : PassesSearch(ReadComingPasses)) {
    setObjectName(QStringLiteral("TrackingWindow"));
    setWindowTitle(QStringLiteral("Tracking"));
    BuildControls();
    RestorePlace();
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
    spnHours->setSuffix(QStringLiteral(" h"));
    chkOnlyCatalogue = new QCheckBox(QStringLiteral("Only satellites in Satellite.xml"), this);
    chkOnlyCatalogue->setObjectName(QStringLiteral("chkOnlyCatalogue"));
    chkOnlyCatalogue->setChecked(true);
    auto* minLabel = new QLabel(QStringLiteral("Minimum &elevation"), this);
    minLabel->setBuddy(spnMinElevation);
    auto* hoursLabel = new QLabel(QStringLiteral("&Hours ahead"), this);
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
    tblPasses->setHorizontalHeaderLabels({QStringLiteral("Satellite"), QStringLiteral("AOS"),
                                          QStringLiteral("Highest"), QStringLiteral("Duration"),
                                          QStringLiteral("Azimuth"), QStringLiteral("Elevation")});
    tblPasses->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPasses->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblPasses->setSelectionMode(QAbstractItemView::SingleSelection);
    tblPasses->verticalHeader()->hide();
    tblPasses->horizontalHeader()->setStretchLastSection(true);

    lblElements = new QLabel(this);
    lblElements->setObjectName(QStringLiteral("lblElements"));
    lblStation = new QLabel(this);
    lblStation->setObjectName(QStringLiteral("lblStation"));
    // What is missing or damaged may quote a file or a server: it never grows the window.
    lblProblems = new TMessageArea(this);
    lblProblems->setObjectName(QStringLiteral("lblProblems"));
    btnFollow = new QPushButton(QStringLiteral("&Follow"), this);
    btnFollow->setObjectName(QStringLiteral("btnFollow"));
    btnStop = new QPushButton(QStringLiteral("&Stop"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    chkAutomatic = new QCheckBox(QStringLiteral("&Automatic"), this);
    chkAutomatic->setObjectName(QStringLiteral("chkAutomatic"));
    chkAutomatic->setToolTip(QStringLiteral("Follows the ticked satellites pass after pass"));
    lblFollow = new TMessageArea(this, 2);
    lblFollow->setObjectName(QStringLiteral("lblFollow"));
    lblAutomatic = new QLabel(this);
    lblAutomatic->setObjectName(QStringLiteral("lblAutomatic"));
    auto* follow = new QHBoxLayout;
    follow->addWidget(btnFollow);
    follow->addWidget(btnStop);
    follow->addWidget(chkAutomatic);
    follow->addWidget(lblFollow, 1);
    tmrPublish = new QTimer(this);
    tmrPublish->setObjectName(QStringLiteral("tmrPublish"));
    tmrPublish->setSingleShot(true);
    tmrPublish->setTimerType(Qt::PreciseTimer);

    auto* status = new QHBoxLayout;
    status->addWidget(lblElements);
    status->addStretch();
    status->addWidget(lblStation);
    btnStation = new QPushButton(QStringLiteral("S&tation…"), this);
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
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tblPasses);
    splitter->addWidget(sky);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(splitter, 1);
    layout->addLayout(follow);
    RotatorLine = TRotatorLine::ForSettings(
        FSources.SettingsFile, [this] { return Now(); }, this);
    if (RotatorLine) {
        // The rotator plans the passes the table lists, above the same elevation.
        RotatorLine->SetMinElevation(spnMinElevation->value());
        layout->addWidget(RotatorLine);
    }
    layout->addWidget(lblAutomatic);
    layout->addWidget(lblProblems);
    layout->addLayout(status);
    layout->addWidget(UpdateBar);

    connect(spnMinElevation, qOverload<int>(&QSpinBox::valueChanged), this, [this](int degrees) {
        if (RotatorLine)
            RotatorLine->SetMinElevation(degrees);
        Refresh();
    });
    connect(spnHours, qOverload<int>(&QSpinBox::valueChanged), this, [this] { Refresh(); });
    connect(chkOnlyCatalogue, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(tblPasses, &QTableWidget::currentCellChanged, this, [this] {
        ShowSelectedTrack();
        ShowSelectedNow();
        UpdateFollowButtons();
    });
    connect(btnFollow, &QPushButton::clicked, this, [this] { Follow(); });
    connect(btnStop, &QPushButton::clicked, this, [this] {
        chkAutomatic->setChecked(false);
        StopFollowing();
    });
    connect(chkAutomatic, &QCheckBox::toggled, this, [this] { RunAutomatic(); });
    connect(tblPasses, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() != ColSatellite || !(item->flags() & Qt::ItemIsUserCheckable))
            return;
        if (item->checkState() == Qt::Checked)
            FTicked.insert(item->text());
        else
            FTicked.remove(item->text());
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

void TTrackingWindow::Refresh() {
    // A search that takes longer than the refreshes come (a huge element file, a slow machine)
    // must not start one thread after another, each holding a whole reading.
    if (FSearchThread) {
        FRefreshPending = true;
        return;
    }
    StartSearch();
}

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
            reading.Problems
                << QStringLiteral("Passes not searched: %1").arg(QString::fromUtf8(e.what()));
        }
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
    FSearchThread = nullptr;
    if (FRefreshPending) {
        StartSearch(); // this result answers inputs that have changed since
        return;
    }
    ShowReading(reading);
}

void TTrackingWindow::ShowReading(const ComingPassesReading& reading) {
    FReading = reading;
    // The pass followed is taken from the new search unless it is under way: a filter changed
    // in the middle of a pass does not end it.
    if (!FFollowed.isEmpty() && !(FFollowedPass && FFollowedPass->Underway(Now()))) {
        FFollowedPass.reset();
        for (const ComingPass& pass : FReading.List.Passes)
            if (pass.Satellite == FFollowed)
                FFollowedPass = pass;
    }
    FModels.clear();
    const QString selected =
        tblPasses->currentRow() >= 0 && tblPasses->item(tblPasses->currentRow(), ColSatellite)
            ? tblPasses->item(tblPasses->currentRow(), ColSatellite)->text()
            : QString();
    const QSignalBlocker quiet(tblPasses); // the selection is put back below
    tblPasses->setRowCount(0);
    tblPasses->setRowCount(int(FReading.List.Passes.size()));
    for (int row = 0; row < tblPasses->rowCount(); ++row) {
        const ComingPass& pass = FReading.List.Passes[size_t(row)];
        FModels.push_back(std::make_unique<Sgp4>(pass.Elements));
        for (int column = 0; column < ColCount; ++column) {
            auto* item = new QTableWidgetItem;
            if (column != ColSatellite)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tblPasses->setItem(row, column, item);
        }
        QTableWidgetItem* name = tblPasses->item(row, ColSatellite);
        name->setText(pass.Satellite);
        // Only satellites with a plan can be ticked for Automatic.
        if (pass.InCatalogue) {
            name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
            name->setCheckState(FTicked.contains(pass.Satellite) ? Qt::Checked : Qt::Unchecked);
        }
        tblPasses->item(row, ColHighest)->setText(HighestText(pass));
        tblPasses->item(row, ColDuration)->setText(DurationText(pass));
        if (pass.Satellite == selected)
            tblPasses->selectRow(row);
    }
    if (SelectedRow() < 0 && tblPasses->rowCount() > 0)
        tblPasses->selectRow(0);
    ShowSelectedTrack();
    UpdateFollowButtons();
    // Its line stays in place when empty, so that a problem said later takes no room from the
    // window's buttons.
    lblProblems->SetText(FReading.Problems.join(QLatin1Char('\n')));
    Tick();
    tblPasses->resizeColumnsToContents();
    emit PassesShown();
}

void TTrackingWindow::Tick() {
    const double now = Now();
    bool passEnded = false;
    const QColor up = [this] {
        QColor c = palette().color(QPalette::Highlight);
        c.setAlpha(90); // over the base colour: readable in light and dark themes
        return c;
    }();
    const Station station = FReading.Position ? FReading.Position->Observer() : Station(0, 0);
    for (int row = 0; row < tblPasses->rowCount() && row < int(FModels.size()); ++row) {
        ComingPass& pass = FReading.List.Passes[size_t(row)];
        if (pass.Presence == SkyPresence::Passes && now > pass.Pass.LosUnix)
            passEnded = true;
        try {
            pass.Now = Observe(*FModels[size_t(row)], station, now);
            pass.AboveHorizon = pass.Now.ElevationDeg > 0;
        } catch (const Error&) {
            pass.AboveHorizon = false; // decayed since the search: the next search drops it
        }
        tblPasses->item(row, ColAos)->setText(AosText(pass, now, QTimeZone::systemTimeZone()));
        tblPasses->item(row, ColAzimuth)
            ->setText(pass.AboveHorizon ? AngleText(pass.Now.AzimuthDeg) : QString());
        tblPasses->item(row, ColElevation)
            ->setText(pass.AboveHorizon ? AngleText(pass.Now.ElevationDeg) : QString());
        for (int column = 0; column < ColCount; ++column)
            tblPasses->item(row, column)->setBackground(pass.AboveHorizon ? QBrush(up) : QBrush());
    }
    ShowStatusLine();
    ShowSelectedNow();
    RunAutomatic();
    // A search under way is shown first; if it still lists the pass, the next tick asks again.
    if (passEnded && !FSearchThread)
        Refresh();
}

int TTrackingWindow::SelectedRow() const {
    const int row = tblPasses->currentRow();
    return row >= 0 && row < int(FModels.size()) ? row : -1;
}

void TTrackingWindow::ShowSelectedTrack() {
    const int row = SelectedRow();
    if (row < 0 || !FReading.Position ||
        FReading.List.Passes[size_t(row)].Presence != SkyPresence::Passes) {
        SkyPlot->ClearTrack();
        return;
    }
    const ComingPass& pass = FReading.List.Passes[size_t(row)];
    try {
        const Station station = FReading.Position->Observer();
        SkyPlot->SetTrack(TrackOfPass(*FModels[size_t(row)], station, pass.Pass));
        if (RotatorLine)
            RotatorLine->ShowPicked(pass.Satellite, pass.Elements, station);
    } catch (const Error&) {
        SkyPlot->ClearTrack();
    }
}

void TTrackingWindow::ShowSelectedNow() {
    const int row = SelectedRow();
    QList<QLabel*> readouts{lblAzimuth,   lblElevation,     lblRange,
                            lblRangeRate, lblUplinkDoppler, lblDownlinkDoppler};
    if (row < 0) {
        lblSelected->setText(QStringLiteral("No satellite picked"));
        for (QLabel* label : readouts)
            label->clear();
        SkyPlot->SetNow(std::nullopt);
        return;
    }
    const ComingPass& pass = FReading.List.Passes[size_t(row)];
    const LookAngles& look = pass.Now;
    lblSelected->setText(pass.Satellite);
    lblAzimuth->setText(AngleText(look.AzimuthDeg));
    lblElevation->setText(AngleText(look.ElevationDeg));
    lblRange->setText(QStringLiteral("%1 km").arg(look.RangeKm, 0, 'f', 0));
    lblRangeRate->setText(QStringLiteral("%1 m/s").arg(look.RangeRateMps, 0, 'f', 1));
    const CentreFrequencies centre = FReading.Frequencies.value(pass.Satellite);
    // The correction tuning applies at the plan's centres, from the engine's own arithmetic;
    // the engine's centre is the midpoint of the edges rounded down to the hertz.
    const auto correction = [&](double hz, int64_t (*applied)(uint32_t, double), const char* side) {
        if (!pass.InCatalogue)
            return QStringLiteral("not in Satellite.xml");
        if (hz <= 0 || hz > double(std::numeric_limits<uint32_t>::max()))
            return QStringLiteral("no %1 in its plan").arg(QLatin1String(side));
        const auto centreHz = uint32_t(std::floor(hz));
        return QStringLiteral("%1 at %2 MHz")
            .arg(CorrectionKhzText(applied(centreHz, look.RangeRateMps), QChar(0x2212)))
            .arg(centreHz / 1e6, 0, 'f', 3);
    };
    lblUplinkDoppler->setText(correction(centre.UplinkHz, TxCorrection, "uplink"));
    lblDownlinkDoppler->setText(correction(centre.DownlinkHz, RxCorrection, "downlink"));
    SkyPlot->SetNow(look);
}

void TTrackingWindow::UpdateFollowButtons() {
    const int row = SelectedRow();
    const bool plan = row >= 0 && FReading.List.Passes[size_t(row)].InCatalogue;
    btnFollow->setEnabled(plan && FReading.Position.has_value());
    btnFollow->setToolTip(
        plan || row < 0 ? QString() : QStringLiteral("Not in Satellite.xml: no plan to tune"));
    btnStop->setEnabled(!FFollowed.isEmpty());
}

void TTrackingWindow::Follow() {
    FollowRow(SelectedRow());
}

void TTrackingWindow::SetAutomatic(bool on) {
    chkAutomatic->setChecked(on);
}

bool TTrackingWindow::Automatic() const {
    return chkAutomatic->isChecked();
}

void TTrackingWindow::SetTicked(const QString& satellite, bool ticked) {
    for (int row = 0; row < tblPasses->rowCount(); ++row) {
        QTableWidgetItem* item = tblPasses->item(row, ColSatellite);
        if (item->text() == satellite && (item->flags() & Qt::ItemIsUserCheckable))
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void TTrackingWindow::RunAutomatic() {
    if (!chkAutomatic->isChecked() || !FReading.Position)
        return;
    std::vector<ComingPass> ticked;
    for (const ComingPass& pass : FReading.List.Passes)
        if (pass.InCatalogue && FTicked.contains(pass.Satellite))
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
        const QString when = QDateTime::fromMSecsSinceEpoch(qint64(Now() * 1000))
                                 .toString(QStringLiteral("HH:mm:ss"));
        QStringList switches = lblAutomatic->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        switches << QStringLiteral("%1 Automatic switched to %2").arg(when, choice);
        lblAutomatic->setText(
            switches.mid(std::max<qsizetype>(0, switches.size() - 3)).join(QLatin1Char('\n')));
        emit AutomaticSwitched(choice);
        return;
    }
}

void TTrackingWindow::FollowRow(int row) {
    if (row < 0 || row >= int(FReading.List.Passes.size()) || !FReading.Position ||
        !FReading.List.Passes[size_t(row)].InCatalogue)
        return;
    const ComingPass& pass = FReading.List.Passes[size_t(row)];
    try {
        FPublisher = std::make_unique<TrackingPublisher>(ReadTrackingKey(FSettingsFile));
    } catch (const Error& e) {
        EndFollowing(QStringLiteral("Not following: %1").arg(e.Message()));
        return;
    }
    FFollowed = pass.Satellite;
    FFollowedPass = pass;
    FFollowModel = std::make_unique<Sgp4>(pass.Elements);
    FFollowStation = FReading.Position->Observer();
    if (RotatorLine)
        RotatorLine->Follow(FFollowed, pass.Elements, *FFollowStation);
    FSchedule.emplace(Now(), 1.0);
    UpdateFollowButtons();
    PublishDue();
}

void TTrackingWindow::StopFollowing() {
    if (FFollowed.isEmpty())
        return;
    EndFollowing(
        QStringLiteral("Stopped following %1; the last values stay in place.").arg(FFollowed));
}

void TTrackingWindow::EndFollowing(const QString& note) {
    tmrPublish->stop();
    FFollowed.clear();
    FFollowedPass.reset();
    FFollowModel.reset();
    FSchedule.reset();
    FPublisher.reset();
    if (RotatorLine)
        RotatorLine->Unfollow();
    lblFollow->SetText(note);
    UpdateFollowButtons();
}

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
                chkAutomatic->setChecked(false);
                EndFollowing(QStringLiteral("Another tracking program writes %1: Follow stopped.")
                                 .arg(TrackingKeyDisplayName(FPublisher->Key())));
                return;
            }
        } catch (const Error& e) {
            EndFollowing(QStringLiteral("Follow stopped: %1").arg(e.Message()));
            return;
        }
        FSchedule->Written();
        lblFollow->SetText(QStringLiteral("Following %1: RangeRate %2 m/s written at %3")
                               .arg(FFollowed, FPublisher->LastRangeRate(),
                                    QDateTime::fromMSecsSinceEpoch(qint64(due * 1000))
                                        .toString(QStringLiteral("HH:mm:ss"))));
    }
    // Short waits, so that a step of the clock is seen soon.
    const double wait = FSchedule->NextDue(Now()) - Now();
    tmrPublish->start(int(std::clamp(wait * 1000, 0.0, 200.0)));
}

void TTrackingWindow::EditStation() {
    auto* dialog = new TStationDialog(FSources.SettingsFile, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this] { Refresh(); });
    dialog->open();
}

void TTrackingWindow::ShowStatusLine() {
    // The age of the elements on the system clock, as the update reckons it: a replayed pass
    // does not make the elements look fresh or not yet published.
    if (FReading.OldestEpochUnix > 0)
        lblElements->setText(QStringLiteral("Elements: %1 sets, the oldest used %2 old")
                                 .arg(FReading.SetCount)
                                 .arg(AgeText(SystemTrackingNow() - FReading.OldestEpochUnix)));
    else
        lblElements->setText(QStringLiteral("Elements: %1 sets").arg(FReading.SetCount));
    lblStation->setText(FReading.Position
                            ? QStringLiteral("Station: %1").arg(FReading.Position->Text())
                            : QStringLiteral("Station: not set"));
}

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
    resize(width > 0 && height > 0 ? QSize(width, height) : QSize(640, 420));
    if (left != 0 || top != 0)
        move(left, top);
}

void TTrackingWindow::SavePlace() {
    TXMLIniFile ini(FSettingsFile);
    ini.OpenNode(QStringLiteral("/Tracking"), true);
    ini.WriteInteger(QStringLiteral("Left"), x());
    ini.WriteInteger(QStringLiteral("Top"), y());
    ini.WriteInteger(QStringLiteral("Width"), width());
    ini.WriteInteger(QStringLiteral("Height"), height());
    ini.CloseNode();
    ini.UpdateFile();
}

void TTrackingWindow::closeEvent(QCloseEvent* event) {
    try {
        SavePlace();
    } catch (const Error&) {
        // The place is not worth keeping the window open for.
    }
    event->accept();
}
