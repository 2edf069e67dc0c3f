#pragma once
// The link to the tracking program: polls the satellite name and range rate that CALSAT32
// publishes in the registry, and loads the tracked satellite's frequency plan from the
// satellite catalogue "Satellite.xml" whenever the name changes.

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

class ImportedPlanSource;
class RegistryKey;
class TXMLFile;
class TXMLIniFile;

// Sense of a linear transponder.
enum THeterodyne { thInvert = 0, thNonInvert = 1 };

// The plan's frequencies are 64-bit hertz, up to MaxPlanHz (DopplerShift.h): QO-100's downlink
// at 10.49 GHz is far above what 32 bits hold. A radio is tuned through its converter, which
// brings them into the radio's own range.
struct TBeacon {
    int64_t Frequency = 0; // Hz; 0 when the catalogue gives none
    QString Mode;
};

struct TTransPonder {
    int64_t UplinkFreq1 = 0;   // lower uplink edge, Hz
    int64_t UplinkFreq2 = 0;   // upper uplink edge, Hz
    int64_t DownlinkFreq1 = 0; // downlink frequency matching UplinkFreq1, Hz
    int64_t DownlinkFreq2 = 0; // downlink frequency matching UplinkFreq2, Hz
    QString Mode;              // mode list text, e.g. "LSB/USB,CW/CW"
    THeterodyne Heterodyne = thInvert;
    double PlTone = 0;       // uplink CTCSS tone, Hz; 0 = none
    double ActivateTone = 0; // activation tone, Hz; 0 = none
};

using TChangeSatelliteEvent = std::function<void(QObject* Sender, const QString& Satellite)>;
using TErrorSatelliteEvent =
    std::function<void(QObject* Sender, const QString& Satellite, int Error)>;

class TCalsat32 : public QObject {
    Q_OBJECT
public:
    // Constructs the catalogue store on "Satellite.xml" where FileLocations finds it (created
    // empty, as the user's copy, when missing); throws XmlError when the catalogue is not
    // well-formed.
    explicit TCalsat32(QObject* AOwner);
    ~TCalsat32() override;

    // Reads "/App", opens the tracking program's key and starts polling. A key that does not
    // exist yet (no publisher has run on this machine) is looked for again at every poll and
    // read from the poll that finds it. A second call reopens the key the settings name now.
    // Throws RegistryError when the registry cannot be read at all.
    void Open();
    // Stops polling; Satellite becomes empty and RangeRate 0.
    void Close();

    bool Active() const { return FActive; }
    // The key below HKEY_CURRENT_USER that the link reads, as the settings name it.
    QString TrackingKey() const { return RegKey; }
    // A poll has found the key.
    bool KeyFound() const { return FKeyFound; }
    // A poll has read a value (a name or a range rate) from the key since it was opened.
    bool ValuesRead() const { return FValuesRead; }
    QString Satellite() const { return FSatellite; }
    double RangeRate() const { return FRangeRate; }
    // Who wrote the values, as the key's "Publisher" names it ("Follow", "velmora-tracker
    // track", ...): only Velmora's own publishers write it. Empty when the key holds none.
    QString Publisher() const { return FPublisher; }
    // When the tracking program published RangeRate, in monotonic milliseconds
    // (MonotonicMs()): the registry's last write as the poll that first saw this text of
    // RangeRate (or of Satellite) saw it, or that poll itself where the registry keeps no such
    // time or its time lies ahead of this machine's clock. A rewrite that changes neither text
    // keeps the time. 0 before any poll.
    int64_t RangeRateTime() const { return FRangeRateTime; }
    // When the key was last written, as the last poll saw it, in milliseconds since 1970 UTC: the
    // registry's last write (the stand-in file's modification time here; on Windows the key's
    // last-write time), whether or not the values changed. 0 when not known (no key, no poll).
    int64_t WrittenAt() const { return FWrittenAt; }
    const TBeacon& Beacon() const { return FBeacon; }
    const TTransPonder& Transponder() const { return FTransponder; }
    // Why the last lookup found the satellite's data bad (its OnErrorSatellite with Error 2):
    // which element held what, one line for the notice line, e.g. "<Uplink> of FO-29 holds
    // \"-145900\", not a range of whole kilohertz ...". Set before the event is raised; empty
    // after any other result.
    QString LoadProblem() const { return FLoadProblem; }
    // Plans beyond Satellite.xml (SatNOGS DB's, installed by the program), asked when the
    // catalogue does not list the published name; none by default. Takes effect at the next
    // change of the name.
    void SetPlanSource(std::unique_ptr<ImportedPlanSource> source);
    // The name the current plan is known under, to be shown and remembered: the published name
    // where Satellite.xml lists it so; else the catalogue's entry found for it (by NORAD number
    // or another of its names) or the name the import publishes it under. Empty while the name
    // finds no plan.
    QString PlanName() const { return FPlanName; }
    // Where the current plan comes from: "Satellite.xml" or "SatNOGS DB (2024-03-02)".
    QString PlanFrom() const { return FPlanFrom; }
    int32_t Interval() const { return FInterval; }
    void SetInterval(int32_t value);

    TChangeSatelliteEvent OnChangeSatellite;
    TErrorSatelliteEvent OnErrorSatellite;

    // One poll, as the timer runs it (exposed for tests that drive the link by hand).
    void Timer1Timer();

signals:
    // A poll has read the key (its values and WrittenAt() are those of now).
    void Polled();

protected:
    virtual void DoChangeSatellite(const QString& Satellite);

private:
    int LoadSatellite();
    void ClearPlan();
    // Runs the poll timer while the link polls and the period is positive.
    void UpdateTimer();
    // Dates the range rate just read: a new sample only when a published text changed.
    void DateRangeRate(const QString& text, bool satelliteChanged);

    QString XmlIniFile;
    std::unique_ptr<TXMLFile> XSatellite;
    QString ParentApp;
    QString ParentInifile;
    std::unique_ptr<RegistryKey> Reg;
    QString RegKey;
    QTimer* Timer1 = nullptr;
    QString XMLSatellite;
    bool FActive = false;
    QString FSatellite;
    QString FPublisher;
    double FRangeRate = 0;
    int64_t FRangeRateTime = 0;
    int64_t FWrittenAt = 0;
    // The text of RangeRate that FRangeRateTime dates; FSampled once a poll has dated one.
    QString FRangeRateText;
    bool FSampled = false;
    bool FKeyFound = false;
    bool FValuesRead = false;
    TBeacon FBeacon;
    TTransPonder FTransponder;
    QString FLoadProblem;
    std::unique_ptr<ImportedPlanSource> FPlanSource;
    QString FPlanName;
    QString FPlanFrom;
    int32_t FInterval = 1000;
    // Between a successful Open and Close: polls run. (Active stays true after Close.)
    bool FPolling = false;
};
