// Satellites tuned from SatNOGS DB's plans: as from Satellite.xml, frame for frame; the
// operator's catalogue winning wherever it lists the satellite; the names a tracking program
// may publish; a plan the records cannot hold yet said in words.
#include "TuningFixture.h"

#include "ElementFolder.h"
#include "SatnogsPlanSource.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using radiosim::Model;
using radiosim::Vfo;

const QString ReadSatTx = QStringLiteral("00 00 00 00 23");

QByteArray ReadSource(const char* path) {
    QFile file(QString::fromUtf8(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

// What tuning a satellite came to: its frames and how the window and the link name it.
struct TunedPass {
    QStringList Frames;
    QString Shown;     // the window's satellite
    QString PlanFrom;  // the link's
    QStringList Modes; // the mode box
};

class ImportedPlanTest : public TuningTest {
protected:
    // The shipped catalogue, with one satellite's element taken out where asked.
    void UseShippedCatalogue(const QString& without = QString()) {
        QString xml = QString::fromUtf8(ReadSource(VELMORA_SHIPPED_SATELLITES));
        if (!without.isEmpty()) {
            const QRegularExpression element(
                QStringLiteral("<%1>.*?</%1>\\s*").arg(QRegularExpression::escape(without)),
                QRegularExpression::DotMatchesEverythingOption);
            ASSERT_TRUE(element.match(xml).hasMatch()) << without;
            xml.remove(element);
        }
        Folder.Write(QStringLiteral("Satellite.xml"), xml.toUtf8());
    }

    // SatNOGS DB's two files as an update leaves them in the element folder.
    static void DownloadSatnogs() {
        const QString folder = ElementFolderOfThisProgram();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name : {"satnogs.json", "satnogs-satellites.json"}) {
            const QByteArray bytes =
                ReadSource(qstrcmp(name, "satnogs.json") == 0 ? VELMORA_SATNOGS_TRANSMITTERS
                                                              : VELMORA_SATNOGS_SATELLITES);
            QFile file(folder + QString::fromLatin1(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }

    // The worked example: one FT-847 in satellite mode, the satellite approaching at 4.5 km/s,
    // CAT on, then the operator's dial at 145,950 kHz.
    TunedPass TuneWorkedExample(const QString& published) {
        TunedPass pass;
        SimulatedRadio radio(Model::Ft847);
        UseRadio(QStringLiteral("1"), radio);
        auto main = MakeMain();
        Track(*main, published, QStringLiteral("-4500"));
        pass.Shown = main->Satellite();
        pass.PlanFrom = main->Link()->PlanFrom();
        for (int i = 0; i < ModeBox(*main)->count(); ++i)
            pass.Modes << ModeBox(*main)->itemText(i);
        ClickCat(*main);
        pass.Frames = radio.TakeCommands(8);
        radio->SetDial(Vfo::SatTx, 145950000);
        main->ClockTick();
        pass.Frames += radio.TakeCommands(2);
        return pass;
    }
};

TEST_F(ImportedPlanTest, Fo29FromTheImportTunesFrameForFrameAsFromSatelliteXml) {
    UseShippedCatalogue();
    const TunedPass catalogue = TuneWorkedExample(QStringLiteral("FO-29"));
    ASSERT_EQ(catalogue.PlanFrom, QStringLiteral("Satellite.xml")) << ErrorTexts().join("\n");
    ASSERT_EQ(catalogue.Frames.size(), 10);
    EXPECT_EQ(catalogue.Frames.at(7), QStringLiteral("43 58 54 35 11")); // R(435,854,348)
    EXPECT_EQ(catalogue.Frames.at(9), QStringLiteral("43 58 54 35 11"));

    UseShippedCatalogue(QStringLiteral("FO-29"));
    DownloadSatnogs();
    const TunedPass imported = TuneWorkedExample(QStringLiteral("FO-29"));
    EXPECT_EQ(imported.PlanFrom, QStringLiteral("SatNOGS DB (2022-06-30)"))
        << ErrorTexts().join("\n");
    EXPECT_EQ(imported.Frames, catalogue.Frames);
    EXPECT_EQ(imported.Shown, catalogue.Shown);
    EXPECT_EQ(imported.Modes, catalogue.Modes);
    EXPECT_TRUE(ErrorTexts().isEmpty()) << ErrorTexts().join("\n");
}

TEST_F(ImportedPlanTest, ASatelliteInBothSourcesIsTunedFromSatelliteXml) {
    // The operator's own FO-29 under a name of their own, its downlink measured 1 kHz lower
    // than SatNOGS DB has it; SatNOGS DB's name "JAS-2" published.
    const char* own = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <FUJI>
    <Norad>24278</Norad>
    <Beacon><Frequency>435795</Frequency><Mode>CW</Mode></Beacon>
    <Transponder><Uplink>145900-146000</Uplink><Downlink>435899-435799</Downlink>
      <Mode>LSB/USB</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>
  </FUJI>
</root>
)";
    Folder.Write(QStringLiteral("Satellite.xml"), own);
    DownloadSatnogs();
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    for (const char* published : {"JAS-2", "FO-29", "fuji oscar 29"}) {
        Track(*main, QString::fromLatin1(published), QStringLiteral("0"));
        EXPECT_EQ(main->Satellite(), QStringLiteral("FUJI")) << published;
        EXPECT_EQ(main->Link()->PlanFrom(), QStringLiteral("Satellite.xml")) << published;
        EXPECT_EQ(main->Link()->Transponder().DownlinkFreq1, 435899000u) << published;
        EXPECT_EQ(ModeBox(*main)->count(), 1) << published;
    }
    // The import never writes the catalogue.
    EXPECT_EQ(Folder.Read(QStringLiteral("Satellite.xml")), QByteArray(own));
}

// How the link answers each name a tracking program may publish.
TEST_F(ImportedPlanTest, TheLinkFindsImportedSatellitesUnderEveryNameAndNumber) {
    // Satellite.xml lists AO-7 by name only (no Norad) and SO-50 by number under another name.
    Folder.Write(QStringLiteral("Satellite.xml"), R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <AO-7>
    <Transponder><Uplink>432125-432175</Uplink><Downlink>145975-145925</Downlink>
      <Mode>LSB/USB</Mode><PLTone>0</PLTone><ActivateTone>0</ActivateTone></Transponder>
  </AO-7>
  <SAUDI><Norad>27607</Norad>
    <Transponder><Uplink>145850</Uplink><Downlink>436795</Downlink><Mode>FM</Mode>
      <PLTone>67.0</PLTone><ActivateTone>74.4</ActivateTone></Transponder>
  </SAUDI>
</root>
)");
    DownloadSatnogs();
    TCalsat32 link(nullptr);
    auto source = std::make_unique<SatnogsPlanSource>(ElementFolderOfThisProgram());
    const SatnogsPlanSource* reading = source.get();
    link.SetPlanSource(std::move(source));
    int errors = 0;
    link.OnErrorSatellite = [&](QObject*, const QString&, int) { ++errors; };
    link.Open();
    const struct {
        const char* Published;
        const char* PlanName; // empty: no plan
        const char* From;
    } cases[] = {
        {"TO-108", "TO-108", "SatNOGS DB"},         // the name it is published under
        {"CAS-6 (TO-108)", "TO-108", "SatNOGS DB"}, // SatNOGS DB's name
        {"cas 6", "TO-108", "SatNOGS DB"},          // before the parentheses, case and blank
        {"tianqin-1", "TO-108", "SatNOGS DB"},      // an alias of "names"
        {"44881", "TO-108", "SatNOGS DB"},          // its NORAD number
        {"XW-3 (TO-108)", "TO-108", "SatNOGS DB"},  // another program's name, designation in ()
        {"AO-7", "AO-7", "Satellite.xml"},          // the catalogue's own, as always
        {"AO-07", "AO-7", "Satellite.xml"},         // the import's names lead to the catalogue
        {"OSCAR 7", "AO-7", "Satellite.xml"},       //   entry of that name
        {"7530", "AO-7", "Satellite.xml"},          //
        {"SO-50", "SAUDI", "Satellite.xml"},        // the catalogue's entry by NORAD number
        {"SaudiSat-1C", "SAUDI", "Satellite.xml"},  //
        {"NOT-A-SATELLITE", "", ""},                // nowhere
    };
    for (const auto& c : cases) {
        const int errorsBefore = errors;
        Publish(QString::fromUtf8(c.Published), QStringLiteral("0"));
        link.Timer1Timer();
        EXPECT_EQ(link.PlanName(), QString::fromUtf8(c.PlanName)) << c.Published;
        EXPECT_EQ(link.PlanFrom().left(int(qstrlen(c.From))), QString::fromUtf8(c.From))
            << c.Published;
        EXPECT_EQ(errors > errorsBefore, *c.PlanName == 0) << c.Published;
    }
    // TO-108's plan as SatNOGS DB gives it, in the records the engine reads.
    Publish(QStringLiteral("TO-108"), QStringLiteral("0"));
    link.Timer1Timer();
    EXPECT_EQ(link.Transponder().UplinkFreq1, 435280000u);
    EXPECT_EQ(link.Transponder().DownlinkFreq1, 145930000u);
    EXPECT_EQ(link.Transponder().Heterodyne, thInvert);
    // The files were read once for all those names.
    EXPECT_EQ(reading->Readings(), 1);
    link.Close();
}

// QO-100's downlink lies above 4.29 GHz: the plan holds it whole, from the import as from the
// shipped catalogue, and the satellite can be tuned.
TEST_F(ImportedPlanTest, APlanAbove32BitsIsHeldWholeFromEitherSource) {
    for (const bool imported : {true, false}) {
        SCOPED_TRACE(imported ? "imported" : "shipped");
        UseShippedCatalogue(imported ? QStringLiteral("QO-100") : QString());
        DownloadSatnogs();
        SimulatedRadio radio(Model::Ft847);
        UseRadio(QStringLiteral("1"), radio);
        auto main = MakeMain();
        Track(*main, QStringLiteral("QO-100"), QStringLiteral("0"));
        EXPECT_EQ(main->Link()->PlanName(), QStringLiteral("QO-100"));
        EXPECT_EQ(main->Link()->PlanFrom().startsWith(QStringLiteral("SatNOGS DB")), imported)
            << main->Link()->PlanFrom().toStdString();
        const TTransPonder& plan = main->Link()->Transponder();
        EXPECT_EQ(plan.UplinkFreq1, 2400000000);
        EXPECT_EQ(plan.UplinkFreq2, 2400500000);
        EXPECT_EQ(plan.DownlinkFreq1, 10489500000);
        EXPECT_EQ(plan.DownlinkFreq2, 10490000000);
        EXPECT_EQ(plan.Heterodyne, thNonInvert);
        EXPECT_EQ(main->Link()->Beacon().Frequency, 10489500000);
        EXPECT_TRUE(main->Link()->LoadProblem().isEmpty());
        EXPECT_TRUE(Button(*main, "btnCatOn")->isEnabled());
    }
}

TEST_F(ImportedPlanTest, WithoutTheDownloadedFilesAnUnlistedNameIsAnErrorAsBefore) {
    UseShippedCatalogue(QStringLiteral("FO-29"));
    SimulatedRadio radio(Model::Ft847);
    UseRadio(QStringLiteral("1"), radio);
    auto main = MakeMain();
    Track(*main, QStringLiteral("FO-29"), QStringLiteral("0"));
    EXPECT_TRUE(main->Link()->PlanName().isEmpty());
    EXPECT_EQ(ErrorTexts(), QStringList{QStringLiteral("FO-29 information is invalid")});
}

} // namespace
