// Satellite, stage and mode selection of TMain: the tracking link's events, the stage buttons
// and their display, the mode box, the loop-test switch, and what is kept per satellite in
// the settings file ("/Satellite/<name>": LastStage, LastMode, one Adjust per mode key).

#include "uMain.h"
#include "ui_uMain.h"

#include "Calsat32.h"
#include "ElementFolder.h"
#include "Guarded.h"
#include "ListeningNotice.h"
#include "MessageService.h"
#include "ModeText.h"
#include "SatnogsPlanSource.h"
#include "TrackingKey.h"
#include "TuningSource.h"
#include "XMLInifile.h"

#include <QGuiApplication>
#include <QSignalBlocker>
#include <exception>
#include <libxml/tree.h>
#include <utility>

namespace {

// Reads never add the section to the file: the store is dropped without UpdateFile.
int32_t ReadSectionInteger(const QString& file, const QString& section, const QString& key,
                           int32_t fallback) {
    TXMLIniFile ini(file);
    ini.OpenNode(section, true);
    return ini.ReadInteger(key, fallback);
}

QString ReadSectionString(const QString& file, const QString& section, const QString& key,
                          const QString& fallback) {
    TXMLIniFile ini(file);
    ini.OpenNode(section, true);
    return ini.ReadString(key, fallback);
}

void WriteSectionInteger(const QString& file, const QString& section, const QString& key,
                         int32_t value) {
    TXMLIniFile ini(file);
    ini.OpenNode(section, true);
    ini.WriteInteger(key, value);
    ini.CloseNode();
    ini.UpdateFile();
}

void WriteSectionString(const QString& file, const QString& section, const QString& key,
                        const QString& value) {
    TXMLIniFile ini(file);
    ini.OpenNode(section, true);
    ini.WriteString(key, value);
    ini.CloseNode();
    ini.UpdateFile();
}

// A key that XML cannot name (a typed mode with a blank) cannot be in the file either.
bool IsElementName(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    return !name.isEmpty() &&
           xmlValidateName(reinterpret_cast<const xmlChar*>(utf8.constData()), 0) == 0;
}

void SetBaseColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::Base, color);
    palette.setColor(QPalette::Inactive, QPalette::Base, color);
    widget->setPalette(palette);
}

QColor NormalBaseColor() {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
}

TStage StageFromNumber(int32_t number) {
    // A hand-edited or damaged file falls back to the stage of a first contact.
    return number >= TStage::tsBeacon && number <= TStage::tsSatellite ? static_cast<TStage>(number)
                                                                       : TStage::tsUplink;
}

} // namespace

// --- The tracking link ----------------------------------------------------------------------

void TMain::CreateTrackingLink() {
    Calsat32 = new TCalsat32(this);
    FTuningSource = std::make_unique<TrackingLinkSource>(*Calsat32);
    Session->SetSource(FTuningSource.get());
    // Satellites beyond Satellite.xml, from SatNOGS DB's files that an update downloaded.
    Calsat32->SetPlanSource(std::make_unique<SatnogsPlanSource>(ElementFolderOfThisProgram()));
    // Both events run inside the link's poll: an error must be reported here and not abandon
    // the poll (which goes on to read the range rate).
    Calsat32->OnChangeSatellite = [this](QObject*, const QString&) {
        // Shown and remembered under the name its plan is known by.
        Guarded([this] { ChangeSatellite(Calsat32->PlanName()); });
    };
    Calsat32->OnErrorSatellite = [this](QObject* Sender, const QString& Satellite, int Error) {
        Guarded([&] { ErrorSatellite(Sender, Satellite, Error); });
    };
    // Told once when CAT has been On for a while and the link has read nothing.
    Notice = new ListeningNotice(this, Calsat32);
    connect(ui->btnCatOn, &QPushButton::toggled, Notice, &ListeningNotice::CatSwitched);
    connect(Calsat32, &TCalsat32::Polled, this, [this] { Guarded([this] { ShowTrackingAge(); }); });
    Calsat32->Open();
}

void TMain::FollowTrackingKey() {
    if (Calsat32 && ReadTrackingKey(XmlIniFile) != Calsat32->TrackingKey())
        Calsat32->Open();
}

void TMain::ReleaseTrackingLink() {
    delete Notice;
    Notice = nullptr;
    if (!Calsat32)
        return;
    Session->SetSource(nullptr);
    FTuningSource.reset();
    Calsat32->Close();
    delete Calsat32;
    Calsat32 = nullptr;
}

QString TMain::SatelliteSection() const {
    return SatelliteSectionPath(FSatellite);
}

void TMain::ChangeSatellite(const QString& Satellite) {
    // Leaving the old satellite must not keep its plan in place when something of it fails
    // (a measurement that cannot be stored, a radio that cannot be told because its cable
    // is out): the first failure is reported once the new satellite is applied.
    std::exception_ptr leaveFailure;
    auto leaving = [&leaveFailure](auto&& step) {
        try {
            step();
        } catch (...) {
            if (!leaveFailure)
                leaveFailure = std::current_exception();
        }
    };
    // A loop test still running was measured on the satellite being left: store it there,
    // before anything below makes the new satellite current.
    if (bLoopTest)
        leaving([this] { btnLoopTestClick(); });
    // The operator switches CAT on again for the new satellite.
    leaving([this] { StopCat(); });

    FSatellite = Satellite;
    ui->grpSatellite->setTitle(Satellite);

    const TTransPonder& plan = Calsat32->Transponder();
    {
        const QSignalBlocker quiet(ui->cmbMode);
        ui->cmbMode->clear();
        ui->cmbMode->addItems(SplitModeList(plan.Mode));
        // A new list selects nothing until a mode is applied below.
        ui->cmbMode->setCurrentIndex(-1);
    }

    // Beacon, centres, translation constant, scale range and tones (CAT is off by now), as the
    // session reads them from the link.
    Session->ApplyPlan();

    // Restoring the stored stage and mode must not write them straight back.
    // An empty name (the tracking program follows nothing) has no section of its own.
    FLastSatellite.clear();
    const QString section = SatelliteSection();
    const bool named = !FSatellite.isEmpty();
    SetStage(StageFromNumber(
        named
            ? ReadSectionInteger(XmlIniFile, section, QStringLiteral("LastStage"), TStage::tsUplink)
            : TStage::tsUplink));
    const QString lastMode =
        named ? ReadSectionString(XmlIniFile, section, QStringLiteral("LastMode"), QString())
              : QString();
    if (!lastMode.isEmpty())
        SetMode(lastMode);
    else if (ui->cmbMode->count() > 0)
        SetMode(ui->cmbMode->itemText(0));
    FLastSatellite = FSatellite;
    if (leaveFailure)
        std::rethrow_exception(leaveFailure);
    // Automatic's switch: as if the operator pressed CAT On for the new satellite.
    const QString catOnFor = std::exchange(FCatOnForSatellite, QString());
    // The close just queued runs first on the radio thread; the open follows it.
    if (!catOnFor.isEmpty() && catOnFor == FSatellite && !Engine().Running() && bCatAllowed)
        btnCatOnClick();
}

void TMain::ErrorSatellite(QObject* Sender, const QString& Satellite, int Error) {
    Q_UNUSED(Sender);
    // The pair stays open; the next satellite change closes it. An open still under way, or
    // a tick, finds its connection gone and starts nothing.
    Session->Abandon();
    ui->grpSatellite->setTitle(Satellite);
    for (QWidget* button :
         {static_cast<QWidget*>(ui->btnBeacon), static_cast<QWidget*>(ui->btnUplink),
          static_cast<QWidget*>(ui->btnDownlink), static_cast<QWidget*>(ui->btnSatellite),
          static_cast<QWidget*>(ui->btnLoopTest)})
        button->setEnabled(false);
    SetCatAllowed(false);
    // Bad data: which element held what goes to the notice line, the box keeps its own words.
    if (Error == 2 && !Calsat32->LoadProblem().isEmpty())
        SayNotice(Calsat32->LoadProblem(), MsgIcon::Error);
    ShowMessage(Satellite + tr(" information is invalid"), MsgIcon::Error,
                MsgButton::Yes);
}

// --- Stage ----------------------------------------------------------------------------------

void TMain::SetStage(TStage Value) {
    if (bLoopTest)
        btnLoopTestClick();

    TStage stage = Value <= TStage::tsSatellite ? Value : TStage::tsUplink;

    for (QWidget* button :
         {static_cast<QWidget*>(ui->btnBeacon), static_cast<QWidget*>(ui->btnUplink),
          static_cast<QWidget*>(ui->btnDownlink), static_cast<QWidget*>(ui->btnSatellite),
          static_cast<QWidget*>(ui->btnLoopTest)})
        button->setEnabled(true);
    SetCatAllowed(true);

    if (!Calsat32 || Calsat32->Beacon().Frequency == 0) {
        ui->btnBeacon->setEnabled(false);
        if (stage == TStage::tsBeacon)
            stage = TStage::tsUplink;
    }
    // An FM satellite is one channel: there is nothing to tune across and nothing to measure.
    if (Calsat32 && Calsat32->Transponder().Mode == QLatin1String("FM")) {
        ui->btnBeacon->setEnabled(false);
        ui->btnUplink->setEnabled(false);
        ui->btnDownlink->setEnabled(false);
        ui->btnLoopTest->setEnabled(false);
        stage = TStage::tsSatellite;
    }
    Session->SetStage(stage);

    // What each stage shows. The box the operator tunes is marked with the window's edit
    // colour; the mode box too, where the chosen mode is what the radios use.
    struct StageDisplay {
        QPushButton* Ui::TMain::*Button;
        const char* Label1;
        const char* Label2;
        int64_t (TuningEngine::*Freq1)() const;
        int64_t (TuningEngine::*Freq2)() const;
        bool Freq1Marked;
        bool ModeMarked;
        bool BeaconMode;
    };
    // clang-format off
    static const StageDisplay displays[] = {
        // button                   label 1     label 2     box 1                box 2                 marked: box 1, mode  beacon mode
        {&Ui::TMain::btnBeacon,    "Beacon",   "Downlink", &TuningEngine::BeaconFreq, &TuningEngine::BeaconFreq, true,  false, true },  // tsBeacon
        {&Ui::TMain::btnUplink,    "Uplink",   "Downlink", &TuningEngine::UpLinkFreq, &TuningEngine::DownlinkFreq, true,  true,  false},  // tsUplink
        {&Ui::TMain::btnDownlink,  "Downlink", "Uplink",   &TuningEngine::DownlinkFreq, &TuningEngine::UpLinkFreq, true,  true,  false},  // tsDownlink
        {&Ui::TMain::btnSatellite, "Uplink",   "Downlink", &TuningEngine::UpLinkFreq, &TuningEngine::DownlinkFreq, false, false, false},  // tsSatellite
    };
    // clang-format on
    const StageDisplay& display = displays[Engine().Stage()];
    const QColor normal = NormalBaseColor();
    ((*ui).*display.Button)->setChecked(true);
    ui->lblFreq1->setText(QLatin1String(display.Label1));
    ui->lblFreq2->setText(QLatin1String(display.Label2));
    SetBaseColor(ui->edtFreq1, display.Freq1Marked ? EditColor : normal);
    SetBaseColor(ui->edtFreq2, normal);
    SetBaseColor(ui->cmbMode, display.ModeMarked ? EditColor : normal);
    ui->edtFreq1->setText(ShownFreq((Engine().*display.Freq1)()));
    ui->edtFreq2->setText(ShownFreq((Engine().*display.Freq2)()));
    {
        const QSignalBlocker quiet(ui->cmbMode);
        ui->cmbMode->setEditText(display.BeaconMode ? Engine().BeaconMode() : FMode);
    }

    if (!FLastSatellite.isEmpty())
        WriteSectionInteger(XmlIniFile, SatelliteSection(), QStringLiteral("LastStage"),
                            static_cast<int32_t>(Engine().Stage()));
}

// --- Mode -----------------------------------------------------------------------------------

void TMain::SetMode(const QString& Text) {
    if (Text.isEmpty())
        return;
    FMode = Text;
    FModeX = ModeKey(Text);

    {
        const QSignalBlocker quiet(ui->cmbMode);
        // Leave the text alone while it already reads so: the operator may be typing in it.
        if (ui->cmbMode->currentText() != FMode)
            ui->cmbMode->setEditText(FMode);
        const int item = ui->cmbMode->findText(FMode, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0 && item != ui->cmbMode->currentIndex())
            ui->cmbMode->setCurrentIndex(item);
    }

    if (!FLastSatellite.isEmpty())
        WriteSectionString(XmlIniFile, SatelliteSection(), QStringLiteral("LastMode"), FMode);

    // No satellite, or a key XML cannot name: nothing can be stored for it, so Adjust is 0.
    SetAdjust(!FSatellite.isEmpty() && IsElementName(FModeX)
                  ? ReadSectionInteger(XmlIniFile, SatelliteSection(), FModeX, 0)
                  : 0);

    const LinkModes modes = ModesOfText(FMode);
    if (modes.Valid) {
        SetUplinkMode(modes.Uplink);
        SetDownlinkMode(modes.Downlink);
    }
}

void TMain::CycleMode(bool Next) {
    QComboBox* box = ui->cmbMode;
    const int count = box->count();
    if (count < 2)
        return;
    // No item is selected while the box holds a typed text that the list does not hold.
    const int selected = box->currentIndex();
    int item;
    if (Next)
        item = selected < 0 || selected >= count - 1 ? 0 : selected + 1;
    else
        item = selected <= 0 ? count - 1 : selected - 1;
    {
        // An empty item (a list ending in a comma) applies no mode, but the box still moves on
        // to it, so that the next arrow goes on from there.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(item);
    }
    SetMode(box->itemText(item));
    // Stay on this item even when an earlier one reads the same.
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(item);
}

// --- Loop test ------------------------------------------------------------------------------

void TMain::btnLoopTestClick() {
    if (bLoopTest)
        ui->btnLoopTestOff->setChecked(true);
    else
        ui->btnLoopTest->setChecked(true);
    bLoopTest = ui->btnLoopTest->isChecked();
    Session->SetLoopTest(bLoopTest);
    if (bLoopTest)
        return;
    // Before any satellite has been applied a measurement belongs to nothing.
    if (FLastSatellite.isEmpty() || FModeX.isEmpty())
        return;
    WriteSectionInteger(XmlIniFile, SatelliteSection(), FModeX, Engine().Adjust());
}
