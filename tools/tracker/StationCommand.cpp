/*
 * Saves, prints and supplies the station's position. RunStation stores a position given in the
 * arguments and prints what is saved, while UseSavedStation copies the saved one into arguments
 * that have none, so later code reads the station from the arguments alone.
 */
#include "StationCommand.h"

#include "Station.h"
#include "StationPosition.h"

#include <QDir>
#include <cstdio>

namespace {

const QString HowToSave = QStringLiteral(
    "save it once with \"velmora-tracker station --qth LAT,LON[,HEIGHT_M]\" (or --locator "
    "LOCATOR, such as PM95vq), or give --qth");

StationPosition PositionOf(const TrackerArguments& args) {
    StationPosition position;
    position.LatitudeDeg = args.LatitudeDeg;
    position.LongitudeDeg = args.LongitudeDeg;
    position.HeightM = args.HeightM;
    position.Locator = args.Locator;
    return position;
}

} // namespace

void RunStation(const TrackerArguments& args, TrackerSettings& settings) {
    if (args.HasStation)
        settings.SetStation(PositionOf(args));
    // Read back after saving, so the line printed shows what the settings hold and not what was
    // typed.
    const std::optional<StationPosition> saved = settings.Station();
    if (!saved)
        throw StationError(QStringLiteral("no station saved: ") + HowToSave);
    const QString text =
        QStringLiteral("Station: %1%2 (%3)\n")
            .arg(saved->Text(), args.HasStation ? QStringLiteral(", saved") : QString(),
                 QDir::toNativeSeparators(settings.FileName()));
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

void UseSavedStation(TrackerArguments& args, const TrackerSettings& settings) {
    // A station given in the arguments wins, and the saved one is then not even read.
    if (args.HasStation)
        return;
    const std::optional<StationPosition> saved = settings.Station();
    if (!saved)
        throw StationError(QStringLiteral("no station given and none saved: ") + HowToSave);
    try {
        // A hand-edited file is checked as a typed position is.
        saved->Observer();
    } catch (const StationError& e) {
        // Thrown again with the file's name in front, so the operator knows which file holds the
        // bad position.
        throw StationError(QStringLiteral("the station saved in %1: %2")
                               .arg(QDir::toNativeSeparators(settings.FileName()), e.Message()));
    }
    args.LatitudeDeg = saved->LatitudeDeg;
    args.LongitudeDeg = saved->LongitudeDeg;
    args.HeightM = saved->HeightM;
    args.Locator = saved->Locator;
    // Set last, once all the fields are filled; a second call then returns at once.
    args.HasStation = true;
}

QString StationOfArguments(const TrackerArguments& args) {
    const StationPosition position = PositionOf(args);
    return QStringLiteral("%1, %2 (%3)")
        .arg(position.LatitudeDeg, 0, 'f', 4)
        .arg(position.LongitudeDeg, 0, 'f', 4)
        .arg(position.ShownLocator());
}
