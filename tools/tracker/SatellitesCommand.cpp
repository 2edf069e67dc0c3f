/*
 * Shows which satellites can be tuned and from which plan, either as a table of all or in detail
 * for one. The Satellite.xml catalogue and the imported SatNOGS DB plans are read first into one
 * PlanSources, which the printing functions then share. Catalogue plans are converted to the type
 * of the imported ones, so both go through the same formatting. Where both sources know a
 * satellite, the catalogue's entry takes precedence, even when its plan does not load. A catalogue
 * that is missing or does not read is reported and does not stop the command.
 */
#include "SatellitesCommand.h"

#include "Errors.h"
#include "TerminalPrint.h"
#include "TransmitterPlans.h"
#include "TwoLineElements.h"
#include "uXMLRoutine.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace {

// One satellite as the list shows it.
struct SatelliteRow {
    QString Name;
    // 0 stands for no known number and is shown as "-" in the table.
    int Norad = 0;
    QString From;
    PlanBeacon Beacon;
    PlanTransponder Transponder;
};

// Three decimals show whole kilohertz; finer steps are rounded away, so 145950400 becomes
// "145.950".
QString MhzText(int64_t hertz) {
    return QString::number(double(hertz) / 1e6, 'f', 3);
}

// The edges are shown in the order given and are not sorted, so a passband stored from high to low
// reads that way. 145900000 and 146000000 give "145.900-146.000"; two equal edges give one number.
QString MhzRange(int64_t edge1, int64_t edge2) {
    return edge1 == edge2 ? MhzText(edge1) : MhzText(edge1) + QLatin1Char('-') + MhzText(edge2);
}

// With a single frequency on both sides there is no passband to turn round, so neither word would
// tell the operator anything. One side with a real range is enough for the sense to be shown.
QString SenseText(const PlanTransponder& t) {
    if (t.UplinkFreq1 == t.UplinkFreq2 && t.DownlinkFreq1 == t.DownlinkFreq2)
        return QStringLiteral("-");
    return t.Inverting ? QStringLiteral("inverting") : QStringLiteral("non-inverting");
}

// The two tones are independent. 67.0 with an activation tone of 74.4 gives "67.0 Hz, 74.4 Hz to
// activate"; without the first it reads "-, 74.4 Hz to activate".
QString ToneText(const PlanTransponder& t) {
    QString text = t.PlTone > 0 ? QString::number(t.PlTone, 'f', 1) + QStringLiteral(" Hz")
                                : QStringLiteral("-");
    if (t.ActivateTone > 0)
        text += QStringLiteral(", %1 Hz to activate").arg(t.ActivateTone, 0, 'f', 1);
    return text;
}

PlanTransponder PlanOfCatalogue(const TTransPonder& t) {
    PlanTransponder plan;
    plan.UplinkFreq1 = t.UplinkFreq1;
    plan.UplinkFreq2 = t.UplinkFreq2;
    plan.DownlinkFreq1 = t.DownlinkFreq1;
    plan.DownlinkFreq2 = t.DownlinkFreq2;
    plan.Mode = t.Mode;
    // Just thInvert counts as inverting; other values of Heterodyne come out as non-inverting.
    plan.Inverting = t.Heterodyne == thInvert;
    plan.PlTone = t.PlTone;
    plan.ActivateTone = t.ActivateTone;
    return plan;
}

struct PlanSources {
    std::unique_ptr<TXMLFile> Catalogue; // null when there is none
    std::vector<CatalogueSatellite> Satellites;
    // Empty exactly when the catalogue was read. The list uses this to choose between reporting
    // the problem and giving the catalogue's count.
    QString CatalogueProblem;
    ImportedPlans Plans;
};

PlanSources ReadPlanSources(const QString& elementFolder, const QString& catalogueFile) {
    PlanSources sources;
    // A missing file is settled before TXMLFile is given the path, and ends as a message so that
    // the imported plans can still be shown.
    if (!QFileInfo(catalogueFile).isFile()) {
        sources.CatalogueProblem = QStringLiteral("no satellite catalogue %1")
                                       .arg(QDir::toNativeSeparators(catalogueFile));
    } else {
        try {
            sources.Catalogue = std::make_unique<TXMLFile>(catalogueFile);
            sources.Satellites = CatalogueSatellites(*sources.Catalogue);
        } catch (const Error& e) {
            // The file may have opened and the error come from listing its satellites. Dropping it
            // keeps the rule that a non-null Catalogue goes with a list that was read, and that
            // Satellites is empty otherwise.
            sources.Catalogue.reset();
            sources.CatalogueProblem =
                QStringLiteral("the satellite catalogue %1 cannot be "
                               "read: %2")
                    .arg(QDir::toNativeSeparators(catalogueFile), e.Message());
        }
    }
    sources.Plans = ReadImportedPlans(elementFolder);
    return sources;
}

// The catalogue's plan of one of its satellites; false when it does not load.
bool CatalogueRow(PlanSources& sources, const CatalogueSatellite& satellite, SatelliteRow& row) {
    QString element;
    TBeacon beacon;
    TTransPonder transponder;
    // The row is filled after a successful load, so on false it still holds what the caller put
    // in. Catalogue must not be null here, which holds for satellites that were read from it.
    if (LoadSatellitePlan(*sources.Catalogue, satellite.Name, element, beacon, transponder) !=
        lsLoaded)
        return false;
    row.Name = satellite.Name;
    row.Norad = satellite.NoradNumber;
    row.From = QStringLiteral("Satellite.xml");
    row.Beacon = {beacon.Frequency, beacon.Mode};
    row.Transponder = PlanOfCatalogue(transponder);
    return true;
}

SatelliteRow ImportedRow(const ImportedPlan& plan) {
    // The values follow the order in which SatelliteRow declares its fields, so reordering that
    // struct means changing this line too.
    return {plan.Name, plan.NoradNumber, QStringLiteral("SatNOGS DB ") + plan.Updated, plan.Beacon,
            plan.Transponder};
}

QString SatelliteTable(const std::vector<SatelliteRow>& rows) {
    const QStringList header = {QStringLiteral("Satellite"),    QStringLiteral("NORAD"),
                                QStringLiteral("Plan from"),    QStringLiteral("Uplink MHz"),
                                QStringLiteral("Downlink MHz"), QStringLiteral("Sense"),
                                QStringLiteral("Modes"),        QStringLiteral("Tone")};
    // The heading goes in as the first line of cells, so it takes part in the column widths and is
    // padded by the same loop as the data.
    std::vector<QStringList> cells{header};
    for (const SatelliteRow& row : rows)
        cells.push_back(
            {row.Name, row.Norad > 0 ? QString::number(row.Norad) : QStringLiteral("-"), row.From,
             MhzRange(row.Transponder.UplinkFreq1, row.Transponder.UplinkFreq2),
             MhzRange(row.Transponder.DownlinkFreq1, row.Transponder.DownlinkFreq2),
             SenseText(row.Transponder), row.Transponder.Mode, ToneText(row.Transponder)});
    std::vector<int> widths(header.size(), 0);
    for (const QStringList& line : cells)
        for (int i = 0; i < line.size(); ++i)
            widths[size_t(i)] = std::max(widths[size_t(i)], int(line.at(i).size()));
    QString text;
    for (const QStringList& line : cells) {
        QString out;
        for (int i = 0; i < line.size(); ++i) {
            // The number right-aligned, the rest left.
            out += i == 1 ? line.at(i).rightJustified(widths[size_t(i)])
                          : line.at(i).leftJustified(widths[size_t(i)]);
            out += QStringLiteral("  ");
        }
        // Trimming removes the padding and the two blanks after the last column, so lines have no
        // trailing spaces.
        text += out.trimmed() + QLatin1Char('\n');
    }
    return text;
}

void PrintSatelliteList(PlanSources& sources, const QString& elementFolder,
                        const QString& catalogueFile) {
    std::vector<SatelliteRow> rows;
    QStringList notes;
    // A catalogue satellite whose plan does not load is left out of the table but named in a note,
    // so that it does not vanish unexplained.
    for (const CatalogueSatellite& satellite : sources.Satellites) {
        SatelliteRow row;
        if (CatalogueRow(sources, satellite, row))
            rows.push_back(row);
        else
            notes << QStringLiteral("%1 of Satellite.xml is not tunable: its plan is empty or "
                                    "does not convert")
                         .arg(satellite.Name);
    }
    // Has to be counted before the imported rows join the same list.
    const int fromCatalogue = int(rows.size());
    const std::vector<const ImportedPlan*> beyond =
        PlansBeyondCatalogue(sources.Plans, sources.Satellites);
    for (const ImportedPlan* plan : beyond)
        rows.push_back(ImportedRow(*plan));

    Print(stdout, SatelliteTable(rows));
    Print(stdout, QStringLiteral("\n"));
    if (!sources.CatalogueProblem.isEmpty())
        notes << sources.CatalogueProblem;
    else
        notes << QStringLiteral("%1 from Satellite.xml (%2).")
                     .arg(fromCatalogue)
                     .arg(QDir::toNativeSeparators(catalogueFile));
    // The last figure is the difference of the two counts: with 50 plans, 30 of them beyond the
    // catalogue, 20 are reported as tuned from Satellite.xml.
    if (sources.Plans.HasFiles())
        notes << QStringLiteral("%1 from SatNOGS DB (%2 plans in %3, %4 of them tuned from "
                                "Satellite.xml instead; \"velmora-tracker satellites NAME\" "
                                "shows one).")
                     .arg(beyond.size())
                     .arg(sources.Plans.Plans.size())
                     .arg(QDir::toNativeSeparators(elementFolder))
                     .arg(sources.Plans.Plans.size() - beyond.size());
    else
        notes << QStringLiteral("No SatNOGS DB files in %1: \"velmora-tracker update\" "
                                "downloads them.")
                     .arg(QDir::toNativeSeparators(elementFolder));
    for (const QString& note : notes)
        Print(stdout, note + QLatin1Char('\n'));
}

QString RoleText(PlanTransmitter::Role role) {
    switch (role) {
    case PlanTransmitter::Role::Plan:
        return QStringLiteral("plan");
    case PlanTransmitter::Role::TwoWay:
        return QStringLiteral("two-way");
    case PlanTransmitter::Role::Beacon:
        return QStringLiteral("beacon");
    case PlanTransmitter::Role::OneWay:
        return QStringLiteral("downlink");
    case PlanTransmitter::Role::LeftOut:
        return QStringLiteral("left out");
    case PlanTransmitter::Role::Inactive:
        return QStringLiteral("inactive");
    }
    // Reached just for a value outside the listed roles. A new role needs its own case above, or
    // its lines start with blanks instead of a word.
    return {};
}

// Low decides whether this side exists at all: without it the result is "-" and the mode is
// dropped. A missing high edge, or one equal to low, means a single frequency.
QString TransmitterSide(const std::optional<int64_t>& low, const std::optional<int64_t>& high,
                        const QString& mode) {
    if (!low)
        return QStringLiteral("-");
    QString text =
        !high || *high == *low ? MhzText(*low) : MhzText(*low) + QLatin1Char('-') + MhzText(*high);
    if (!mode.isEmpty())
        text += QLatin1Char(' ') + mode;
    return text;
}

QString TransmitterLine(const PlanTransmitter& t) {
    const SatnogsTransmitter& r = t.Record;
    // The role is padded to 8 characters, the length of "left out" and "inactive", so that the
    // types line up. Passing all texts in one arg call keeps a percent sign in a description from
    // being read as a placeholder.
    QString line = QStringLiteral("  %1  %2 \"%3\": down %4")
                       .arg(RoleText(t.Use).leftJustified(8), r.Type, r.Description,
                            TransmitterSide(r.DownlinkLow, r.DownlinkHigh, r.Mode));
    if (r.UplinkLow)
        line +=
            QStringLiteral(", up %1").arg(TransmitterSide(r.UplinkLow, r.UplinkHigh, r.UplinkMode));
    if (r.Type == QLatin1String("Transponder"))
        line += r.Invert ? QStringLiteral(", inverting") : QStringLiteral(", non-inverting");
    if (r.Baud > 0)
        line += QStringLiteral(", %1 Bd").arg(r.Baud);
    // Ten characters keep the date of a timestamp that begins like 2026-12-14 and cut off the
    // time.
    line += QStringLiteral(" (%1, %2, updated %3)").arg(r.Status, r.Uuid, r.Updated.left(10));
    if (t.Use == PlanTransmitter::Role::LeftOut)
        line += QStringLiteral(": ") + t.Problem;
    return line;
}

// Serves both sources, which is why it takes the plan's parts and not a row. A beacon frequency of
// 0 means there is none.
void PrintSatellitePlan(const QString& from, const PlanBeacon& beacon, const PlanTransponder& t) {
    Print(stdout, QStringLiteral("Plan from %1:\n").arg(from));
    Print(stdout,
          QStringLiteral("  Beacon    %1\n")
              .arg(beacon.Frequency > 0
                       ? QStringLiteral("%1 MHz %2").arg(MhzText(beacon.Frequency), beacon.Mode)
                       : QStringLiteral("none")));
    Print(stdout,
          QStringLiteral("  Uplink    %1 MHz\n  Downlink  %2 MHz (%3)\n  Modes     %4\n"
                         "  Tone      %5\n")
              .arg(MhzRange(t.UplinkFreq1, t.UplinkFreq2),
                   MhzRange(t.DownlinkFreq1, t.DownlinkFreq2), SenseText(t), t.Mode, ToneText(t)));
}

// Finds up to two things: the catalogue's entry and the imported plan. Either may be missing, and
// the sections printed depend on which were found. If neither is, a satellite known as untunable
// is described instead, and failing that an ElementError is thrown.
void PrintOneSatellite(PlanSources& sources, const QString& wanted, const QString& catalogueFile) {
    bool isNumber = false;
    // Text that parses as an integer is treated as a NORAD number throughout, so a satellite whose
    // name is nothing but digits is not looked up by that name.
    const int number = wanted.toInt(&isNumber);
    const CatalogueSatellite* entry = nullptr;
    // Declared outside the block below because entry may point to it until the function ends.
    CatalogueSatellite byName;
    if (sources.Catalogue && !isNumber) {
        byName = FindCatalogueSatellite(*sources.Catalogue, wanted);
        if (!byName.Name.isEmpty())
            entry = &byName;
    }
    // By number, else by name as the import compares names (letter case, "-" and blanks).
    for (const CatalogueSatellite& satellite : sources.Satellites)
        if (!entry && (isNumber ? satellite.NoradNumber == number
                                : SatelliteNameKey(satellite.Name) == SatelliteNameKey(wanted)))
            entry = &satellite;
    // Once an entry with a number is known, that number identifies the plan, not the text typed.
    // This still finds the plan when the two sources name the satellite differently.
    const ImportedPlan* plan =
        entry && entry->NoradNumber > 0
            ? FindImportedPlan(sources.Plans, QString(), entry->NoradNumber)
            : FindImportedPlan(sources.Plans, isNumber ? QString() : wanted, isNumber ? number : 0);
    // Second try by the catalogue's name, for an entry without a number or with one the import
    // does not have.
    if (!plan && entry)
        plan = FindImportedPlan(sources.Plans, entry->Name);
    // The search the other way round: the text may have matched only an imported plan, yet the
    // catalogue may hold the same satellite. Without this step the imported plan would be shown as
    // the one in use although the catalogue's takes precedence.
    if (!entry && plan)
        entry = CatalogueEntryFor(sources.Satellites, *plan);
    if (!entry && !plan) {
        const ImportedPlan* untunable = FindUntunableSatellite(
            sources.Plans, isNumber ? QString() : wanted, isNumber ? number : 0);
        if (untunable) {
            Print(stdout,
                  QStringLiteral("%1, NORAD %2\nKnown as: %3\nNot tunable: %4.\n")
                      .arg(untunable->Name,
                           untunable->NoradNumber > 0 ? QString::number(untunable->NoradNumber)
                                                      : QStringLiteral("none"),
                           untunable->Names.join(QStringLiteral(", ")), untunable->NoPlan));
            if (!untunable->Transmitters.empty())
                Print(stdout, QStringLiteral("Transmitters in SatNOGS DB (%1):\n")
                                  .arg(untunable->SatnogsName));
            for (const PlanTransmitter& t : untunable->Transmitters)
                Print(stdout, TransmitterLine(t) + QLatin1Char('\n'));
            return;
        }
    }
    if (!entry && !plan)
        throw ElementError(QStringLiteral("no satellite \"%1\" in Satellite.xml (%2) or in "
                                          "SatNOGS DB's downloaded files")
                               .arg(wanted, QDir::toNativeSeparators(catalogueFile)));

    SatelliteRow row;
    // The row holds usable data only when this is true; the code below reads it under that
    // condition alone.
    const bool fromCatalogue = entry && CatalogueRow(sources, *entry, row);
    const QString name = entry ? entry->Name : plan->Name;
    // The catalogue's number comes first, then the plan's, and 0 is printed as "none".
    const int norad =
        entry && entry->NoradNumber > 0 ? entry->NoradNumber : (plan ? plan->NoradNumber : 0);
    Print(stdout, QStringLiteral("%1, NORAD %2\n")
                      .arg(name, norad > 0 ? QString::number(norad) : QStringLiteral("none")));
    if (plan)
        Print(stdout, QStringLiteral("Known as: %1\n").arg(plan->Names.join(QStringLiteral(", "))));
    if (entry && !fromCatalogue)
        Print(stdout,
              QStringLiteral("Satellite.xml lists it, but its plan there is empty or "
                             "does not convert: it is not tunable until that is mended.\n"));
    // An entry whose plan does not load matches neither branch. The imported plan is not announced
    // as the one in use then, but its element is still offered further down for pasting.
    if (fromCatalogue) {
        PrintSatellitePlan(QStringLiteral("Satellite.xml (%1), which wins over SatNOGS DB")
                               .arg(QDir::toNativeSeparators(catalogueFile)),
                           row.Beacon, row.Transponder);
    } else if (plan && !entry) {
        PrintSatellitePlan(QStringLiteral("SatNOGS DB, updated %1").arg(plan->Updated),
                           plan->Beacon, plan->Transponder);
    }
    if (plan) {
        Print(stdout, QStringLiteral("Transmitters in SatNOGS DB (%1):\n").arg(plan->SatnogsName));
        for (const PlanTransmitter& t : plan->Transmitters)
            Print(stdout, TransmitterLine(t) + QLatin1Char('\n'));
    } else {
        Print(stdout, QStringLiteral("SatNOGS DB's downloaded files do not list it.\n"));
    }

    if (fromCatalogue)
        Print(stdout, QStringLiteral("\nIts element in Satellite.xml tunes it:\n%1")
                          .arg(SatelliteXmlElement(name, norad, row.Beacon, row.Transponder)));
    else if (plan)
        Print(stdout, QStringLiteral("\nThe Satellite.xml element that would tune it (paste it "
                                     "into your copy of Satellite.xml to make it yours):\n%1")
                          .arg(SatelliteXmlElement(plan->Name, plan->NoradNumber, plan->Beacon,
                                                   plan->Transponder)));
    if (!plan)
        return;
    QStringList others;
    // The transmitter that gave the plan has the role Plan and is passed over here, since its
    // element was covered above. Two-way ones that are not tunable are skipped as well.
    for (const PlanTransmitter& t : plan->Transmitters)
        if (t.Use == PlanTransmitter::Role::TwoWay && t.Tunable)
            others << QStringLiteral("  \"%1\":\n\t%2\n")
                          .arg(t.Record.Description, TransponderXmlElement(t.Transponder));
    if (!others.isEmpty())
        Print(stdout, QStringLiteral("\nIts other two-way transmitters, each as a Transponder "
                                     "element to put in place of the one above:\n") +
                          others.join(QString()));
}

} // namespace

void RunSatellites(const TrackerArguments& args, const QString& elementFolder,
                   const QString& catalogueFile) {
    PlanSources sources = ReadPlanSources(elementFolder, catalogueFile);
    // No satellite named means the whole table. PrintOneSatellite throws when the name is unknown,
    // while the table is printed even if both sources are empty.
    if (args.Satellite.isEmpty())
        PrintSatelliteList(sources, elementFolder, catalogueFile);
    else
        PrintOneSatellite(sources, args.Satellite, catalogueFile);
}
