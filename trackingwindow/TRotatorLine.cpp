/*
 * Shows a rotator's state and passes the user's commands to a RotatorDriver that lives on its own
 * thread. ForSettings decides whether there is a line at all, and Start makes the thread, the
 * driver and the one-second timer. Commands travel to the driver as queued calls through Queue and
 * run in the order given, while the time goes by Tick. Reports and notices come back as signals
 * handled by Show and Note on the widget's thread. FClock is called on the widget's thread alone,
 * so a command that needs the time takes it along as a value.
 */
#include "TRotatorLine.h"

#include "TMessageArea.h"
#include "TrackerSettings.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The compass azimuth the rotator's dial shows, its own degrees beside it where they differ.
QString Degrees(const RotatorPosition& p) {
    // Elevation has one decimal: 12.34 reads as 12.3°.
    return QCoreApplication::translate("TRotatorLine", "azimuth %1, elevation %2°")
        .arg(DialAzimuthText(p.AzimuthDeg))
        .arg(p.ElevationDeg, 0, 'f', 1);
}

} // namespace

TRotatorLine* TRotatorLine::ForSettings(const QString& trackerFile, std::function<double()> clock,
                                        QWidget* parent) {
    // Three outcomes: no rotator saved gives nullptr, which the caller must expect; settings that
    // throw give a line with the reason and no driver; otherwise the line starts driving.
    std::optional<RotatorSettings> saved;
    QString problem;
    try {
        saved = RotatorSettingsFile::Load(TrackerSettings(trackerFile));
        if (!saved)
            return nullptr;
    } catch (const std::exception& e) {
        problem = QString::fromUtf8(e.what());
    }
    // Without Start, FThread and FDriver stay null: the buttons remain disabled, Queue and Tick do
    // nothing, and the destructor returns at once.
    auto* line = new TRotatorLine(std::move(clock), parent);
    if (saved)
        line->Start(*saved);
    else
        line->Note(tr("Rotator not used: %1 (velmora-tracker rotator shows and saves "
                      "its settings)")
                       .arg(problem));
    return line;
}

TRotatorLine::TRotatorLine(std::function<double()> clock, QWidget* parent)
    : QWidget(parent), FClock(std::move(clock)) {
    setObjectName(QStringLiteral("RotatorLine"));
    BuildControls();
}

TRotatorLine::~TRotatorLine() {
    if (!FThread)
        return;
    // A call to a rotator under way ends within Hamlib's time-out; the queued ones are dropped.
    FThread->quit();
    // Until this returns the driver may still be at work on its own thread, so the direct Stop
    // below must come after it.
    FThread->wait();
    // As the terminal tracker does when it ends: the rotator stops and goes to the park
    // position, from this thread now that the driver's has ended.
    FDriver->Stop(FClock());
    // The driver was made without a parent, which moveToThread requires, so nothing else deletes
    // it.
    delete FDriver;
}

void TRotatorLine::BuildControls() {
    auto* caption = new QLabel(tr("Rotator"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    // Takes the member pointer by reference, so that one call both creates the label and sets the
    // member.
    const auto label = [this](QLabel*& l, const char* name) {
        l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    };
    label(lblRotatorPosition, "lblRotatorPosition");
    label(lblRotatorTarget, "lblRotatorTarget");
    label(lblRotatorPlan, "lblRotatorPlan");
    lblRotatorPlan->setWordWrap(true);
    // Hamlib's words and the settings file's: never more than the area.
    lblRotatorNotice = new TMessageArea(this, 2);
    lblRotatorNotice->setObjectName(QStringLiteral("lblRotatorNotice"));
    btnRotatorPark = new QPushButton(tr("Park"), this);
    btnRotatorPark->setObjectName(QStringLiteral("btnRotatorPark"));
    btnRotatorStop = new QPushButton(tr("Stop"), this);
    btnRotatorStop->setObjectName(QStringLiteral("btnRotatorStop"));
    btnRotatorStop->setToolTip(tr("Stops the rotator and sends it to its park position"));
    // Both stay off until Start turns them on, which it does not do when the settings could not be
    // read.
    btnRotatorPark->setEnabled(false);
    btnRotatorStop->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(lblRotatorPosition);
    top->addSpacing(12);
    top->addWidget(lblRotatorTarget);
    top->addStretch();
    top->addWidget(btnRotatorPark);
    top->addWidget(btnRotatorStop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(lblRotatorPlan);
    // In place from the start, so that the first notice takes no room from the buttons.
    layout->addWidget(lblRotatorNotice);

    connect(btnRotatorPark, &QPushButton::clicked, this, [this] { Park(); });
    connect(btnRotatorStop, &QPushButton::clicked, this, [this] { Stop(); });
}

// Called once by ForSettings, on a line whose controls are built. The order matters: the driver
// changes thread before the thread runs, and the signals are connected before Open can send any.
void TRotatorLine::Start(const RotatorSettings& settings) {
    lblRotatorPosition->setText(tr("opening…"));
    btnRotatorStop->setEnabled(true);
    // Kept because Show sets the Park button anew with every report and has no settings to look
    // at.
    FCanPark = settings.Park.has_value();
    btnRotatorPark->setEnabled(FCanPark);
    btnRotatorPark->setToolTip(settings.Park
                                   ? tr("Sends the rotator to %1").arg(Degrees(*settings.Park))
                                   : tr("No park position: the antennas stay (velmora-tracker "
                                        "rotator --park AZ,EL sets one)"));
    FThread = new QThread(this);
    FThread->setObjectName(QStringLiteral("Rotator"));
    FDriver = new RotatorDriver(settings);
    FDriver->moveToThread(FThread);
    // With this widget as the context, signals sent from the driver's thread are delivered on the
    // widget's thread, where the labels may be changed.
    connect(FDriver, &RotatorDriver::Reported, this, [this](const RotatorReport& r) { Show(r); });
    connect(FDriver, &RotatorDriver::Notice, this, [this](const QString& text) { Note(text); });
    FThread->start();
    // Queued before everything else, so that the driver has been opened when later commands reach
    // it.
    Queue([](RotatorDriver& d) { d.Open(); });
    tmrRotator = new QTimer(this);
    tmrRotator->setObjectName(QStringLiteral("tmrRotator"));
    tmrRotator->setInterval(1000);
    connect(tmrRotator, &QTimer::timeout, this, [this] { Tick(); });
    tmrRotator->start();
    // The first time goes out now instead of a second later.
    Tick();
}

// Returns at once, without waiting for the call to run, so a slow rotator does not hold up the
// window. Does nothing when there is no driver.
void TRotatorLine::Queue(std::function<void(RotatorDriver&)> call) {
    if (!FDriver)
        return;
    QMetaObject::invokeMethod(
        FDriver, [driver = FDriver, call = std::move(call)] { call(*driver); },
        Qt::QueuedConnection);
}

// Calls the driver straight from the widget's thread, not through Queue.
void TRotatorLine::Tick() {
    if (FDriver)
        FDriver->PostTick(FClock());
}

void TRotatorLine::Follow(const QString& satellite, const TwoLineElements& elements,
                          const Station& station) {
    FFollowing = true;
    // Captured by value: the call runs after this method has returned, when the caller's objects
    // may be gone.
    Queue([=](RotatorDriver& d) { d.Follow(satellite, elements, station); });
    Tick();
}

void TRotatorLine::Unfollow() {
    // Park and Stop clear the flag too, so letting the satellite go after either sends the driver
    // no Release and no preview.
    if (!FFollowing)
        return;
    FFollowing = false;
    Queue([](RotatorDriver& d) { d.Release(); });
    // After Release in the queue, so that the preview meets a driver that has already let the
    // satellite go.
    if (FPicked)
        Queue(FPicked);
    Tick();
}

void TRotatorLine::ShowPicked(const QString& satellite, const TwoLineElements& elements,
                              const Station& station) {
    // Kept as well as queued, so that Unfollow can send the same preview again without asking the
    // window.
    FPicked = [=](RotatorDriver& d) { d.Preview(satellite, elements, station); };
    Queue(FPicked);
    Tick();
}

void TRotatorLine::SetMinElevation(double degrees) {
    Queue([degrees](RotatorDriver& d) { d.SetMinElevation(degrees); });
    Tick();
}

void TRotatorLine::Park() {
    FFollowing = false;
    // The time of the click, not of the moment the call gets its turn behind others in the queue.
    const double now = FClock();
    Queue([now](RotatorDriver& d) { d.Park(now); });
}

void TRotatorLine::Stop() {
    FFollowing = false;
    const double now = FClock();
    Queue([now](RotatorDriver& d) { d.Stop(now); });
}

void TRotatorLine::Show(const RotatorReport& report) {
    FReport = report;
    // From the most basic failure down: a position is shown only when the rotator is both driven
    // and answering.
    if (!report.Driving)
        lblRotatorPosition->setText(tr("not driven"));
    else if (!report.Answering)
        lblRotatorPosition->setText(tr("not answering"));
    else if (report.Position)
        lblRotatorPosition->setText(tr("at ") + Degrees(*report.Position));
    else
        lblRotatorPosition->setText(tr("position unknown"));
    lblRotatorTarget->setText(report.Target ? tr("target ") + Degrees(*report.Target)
                                            : tr("no target"));
    // Without a plan, the text depends on whether a satellite is pointed at. With a plan but
    // nothing pointed at, it is the picked satellite's preview, and the text says the antennas do
    // not move for it.
    if (report.PlanText.isEmpty())
        lblRotatorPlan->setText(report.Pointing.isEmpty()
                                    ? tr("Follow a satellite to point the antennas.")
                                    : tr("%1: no pass within a day").arg(report.Pointing));
    else if (report.Pointing.isEmpty())
        lblRotatorPlan->setText(report.PlanText + tr(" (shown only: Follow points the antennas)"));
    else
        lblRotatorPlan->setText(report.Pointing + QStringLiteral(": ") + report.PlanText);
    btnRotatorPark->setEnabled(report.Driving && FCanPark);
    btnRotatorStop->setEnabled(report.Driving);
    emit Shown();
}

void TRotatorLine::Note(const QString& text) {
    FNotices << text;
    lblRotatorNotice->SetText(text);
    // A note made inside ForSettings goes out before the caller has the line to connect to;
    // Notices() still holds it.
    emit Said(text);
}
