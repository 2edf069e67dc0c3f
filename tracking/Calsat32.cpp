#include "Calsat32.h"

#include "Errors.h"
#include "FileLocations.h"
#include "Guarded.h"
#include "ImportedPlanSource.h"
#include "MonotonicClock.h"
#include "RegistryKey.h"
#include "SatelliteCatalogue.h"
#include "TrackingKey.h"
#include "ValueSyntax.h"
#include "XMLInifile.h"
#include "uXMLRoutine.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

TCalsat32::TCalsat32(QObject* AOwner) : QObject(AOwner) {
    ClearPlan();
    XSatellite = std::make_unique<TXMLFile>(CatalogueFileName(QStringLiteral("Satellite.xml")));
    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::CoarseTimer);
    Timer1->setInterval(FInterval);
    // Queued: Qt does not fire a timer again while its own timeout is still being handled, and
    // a handler that shows a modal box must let the polls go on inside the box. A registry value
    // of the wrong type fails every poll; the error report shows it and the next poll tries
    // again.
    connect(
        Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); },
        Qt::QueuedConnection);
}

TCalsat32::~TCalsat32() = default;

void TCalsat32::Open() {
    XmlIniFile = SettingsFileName();
    {
        // Read only: the "/App" section that OpenNode adds to a file without one is not
        // written back (no UpdateFile).
        TXMLIniFile XMlIni(XmlIniFile);
        XMlIni.OpenNode(QStringLiteral("/App"), true);
        ParentApp = XMlIni.ReadString(QStringLiteral("App"), QStringLiteral("CALSAT32"));
        ParentInifile = XMlIni.ReadString(QStringLiteral("Inifile"), QString());
    }
    // Without a stored key, CALSAT32's own, where every publisher Velmora ships writes: an
    // empty default (HKEY_CURRENT_USER itself) would never see a tracking program that exists.
    const QString regKey = ReadTrackingKey(XmlIniFile);

    // A second Open replaces the first one's key; if the registry cannot be read at all the
    // RegistryError leaves the link as it was.
    auto reg = std::make_unique<RegistryKey>();
    const bool found = reg->OpenKey(regKey);
    if (!FActive || regKey != RegKey)
        FValuesRead = false;
    RegKey = regKey;
    Reg = std::move(reg);
    // A key that does not exist yet is no fault: on a new installation it appears when a
    // publisher first runs, and the polls look for it until then.
    FKeyFound = found;
    FActive = true;
    FPolling = true;
    UpdateTimer();
}

void TCalsat32::Close() {
    FPolling = false;
    UpdateTimer();
    FSatellite.clear();
    FPublisher.clear();
    FRangeRate = 0;
    FRangeRateTime = 0;
    FWrittenAt = 0;
    FRangeRateText.clear();
    FSampled = false;
}

void TCalsat32::SetInterval(int32_t value) {
    FInterval = value;
    UpdateTimer();
}

void TCalsat32::UpdateTimer() {
    // A period of 0 or less stops the polls instead of polling as fast as the loop spins.
    if (!FPolling || FInterval <= 0) {
        Timer1->stop();
        return;
    }
    if (Timer1->interval() != FInterval || !Timer1->isActive())
        Timer1->start(FInterval);
}

void TCalsat32::Timer1Timer() {
    if (!FActive || !FPolling)
        return;
    if (!FKeyFound)
        FKeyFound = Reg->OpenKey(RegKey);
    // Both values from one version of the registry: a tracking program that rewrites them
    // between two reads must not pair one satellite's name with another one's range rate. A key
    // not there (yet, or any more) holds no values.
    // "Publisher" (who wrote them, written by Velmora's own publishers only) comes from the
    // same version; one of another type is ignored, never a fault of the poll.
    const QStringList names{QStringLiteral("Satellite"), QStringLiteral("RangeRate"),
                            QStringLiteral("Publisher")};
    const auto read = [&] {
        if (!FKeyFound)
            return QStringList{QString(), QString(), QString()};
        try {
            return Reg->ReadStrings(names);
        } catch (const RegistryError&) {
            return Reg->ReadStrings(names.mid(0, 2)) << QString();
        }
    };
    QStringList values = read();
    if (!values.at(0).isEmpty() || !values.at(1).isEmpty())
        FValuesRead = true;
    FWrittenAt = FKeyFound ? Reg->LastWriteTime() : 0;
    // Told after the values are in place, also when a handler below ends the poll early.
    const auto polled = qScopeGuard([this] {
        if (FPolling)
            emit Polled();
    });
    // The name comes first: while a change event runs, RangeRate still holds the previous
    // poll's value.
    const QString satellite = values.at(0);
    const bool satelliteChanged = satellite != FSatellite;
    if (satelliteChanged) {
        // Updated before the event: polls that run inside a handler's message box see no
        // change for the same name.
        FSatellite = satellite;
        DoChangeSatellite(satellite);
        if (!FPolling)
            return; // a handler closed the link
        // Polls inside the handler's message box have applied a newer pair already.
        if (FSatellite != satellite)
            return;
        // The handler may have stood a while in a message box: the rate as it is now when it
        // still belongs to this satellite, else the one read with the name.
        const QStringList now = read();
        if (now.at(0) == satellite)
            values = now;
    }
    FPublisher = values.at(2);
    double rangeRate = 0;
    const QString text = values.at(1);
    // Metres per second, positive while the distance grows; not a number reads as 0.
    FRangeRate = TryStrToFloat(text, rangeRate) && std::isfinite(rangeRate) ? rangeRate : 0;
    DateRangeRate(text, satelliteChanged);
}

void TCalsat32::DateRangeRate(const QString& text, bool satelliteChanged) {
    // The registry has one write time for all of it (the stand-in file's): another key
    // written, or a publisher that rewrites unchanged values every period, moves it too. Such a
    // rewrite is no new sample; dated anew, it would flatten the look-ahead's line and steepen
    // the next one.
    if (FSampled && !satelliteChanged && text == FRangeRateText)
        return;
    FSampled = true;
    FRangeRateText = text;
    // The value stands for the moment it was written, which this poll sees up to a period
    // later. A write time ahead of the poll (a publisher on another machine, or clocks
    // adjusted) counts as the poll's own: it must not carry the value further ahead.
    const int64_t readAt = MonotonicMs();
    const int64_t written = Reg->LastWriteTime();
    FRangeRateTime = written > 0 ? std::min(MonotonicMsOfWallClock(written), readAt) : readAt;
}

void TCalsat32::DoChangeSatellite(const QString& Satellite) {
    ClearPlan();
    const int result = LoadSatellite();
    // Copies: a handler may replace the event while it runs.
    if (result != lsLoaded) {
        const TErrorSatelliteEvent handler = OnErrorSatellite;
        if (handler)
            handler(this, FSatellite, result);
    } else {
        const TChangeSatelliteEvent handler = OnChangeSatellite;
        if (handler)
            handler(this, Satellite);
    }
}

void TCalsat32::SetPlanSource(std::unique_ptr<ImportedPlanSource> source) {
    FPlanSource = std::move(source);
}

int TCalsat32::LoadSatellite() {
    FPlanName.clear();
    FPlanFrom.clear();
    const QString catalogueName = QStringLiteral("Satellite.xml");
    int result = LoadSatellitePlan(*XSatellite, FSatellite, XMLSatellite, FBeacon, FTransponder,
                                   &FLoadProblem);
    if (result != lsNotListed || !FPlanSource || FSatellite.trimmed().isEmpty()) {
        if (result == lsLoaded) {
            FPlanName = FSatellite;
            FPlanFrom = catalogueName;
        }
        return result;
    }
    // Read here, at a change of the name, never at every poll; the source keeps its files'
    // plans until one of them changes.
    const SourcedPlan found = FPlanSource->Find(FSatellite, CatalogueSatellites(*XSatellite));
    switch (found.What) {
    case SourcedPlan::Found::None:
        return lsNotListed;
    case SourcedPlan::Found::Catalogue:
        // Satellite.xml wins: the operator's entry, found under another of the satellite's
        // names or by its NORAD number.
        ClearPlan();
        result = LoadSatellitePlan(*XSatellite, found.Name, XMLSatellite, FBeacon, FTransponder,
                                   &FLoadProblem);
        if (result == lsLoaded) {
            FPlanName = found.Name;
            FPlanFrom = catalogueName;
        }
        return result;
    case SourcedPlan::Found::Imported:
        XMLSatellite = SatelliteElementName(found.Name);
        if (!ToCataloguePlan(found.Name, found.Beacon, found.Transponder, FBeacon, FTransponder,
                             FLoadProblem)) {
            ClearPlan();
            return lsBadData;
        }
        FPlanName = found.Name;
        FPlanFrom = found.From;
        return lsLoaded;
    }
    return lsNotListed;
}

void TCalsat32::ClearPlan() {
    FBeacon = TBeacon();
    FTransponder = TTransPonder();
}
