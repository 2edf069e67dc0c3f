/*
 * Turns a transponder's mode text into list items and one mode per radio, and builds the settings
 * names a satellite's state is kept under.
 */
#include "ModeText.h"

#include "CommaText.h"
#include "SatelliteCatalogue.h"

QStringList SplitModeList(const QString& text) {
    return ParseCommaText(text);
}

LinkModes ModesOfText(const QString& mode) {
    QString list = mode;
    const int slash = list.indexOf(QLatin1Char('/'));
    // Later slashes stay inside their item: LSB/USB/CW parses as LSB and USB/CW.
    if (slash >= 0)
        list[slash] = QLatin1Char(',');
    const QStringList items = ParseCommaText(list);

    LinkModes modes;
    if (items.isEmpty())
        return modes;
    modes.Valid = true;
    modes.Uplink = items.at(0);
    modes.Downlink = items.size() == 2 ? items.at(1) : items.at(0);
    return modes;
}

QString ModeKey(const QString& mode) {
    QString key = mode;
    key.replace(QLatin1Char('/'), QLatin1Char('_'));
    return key;
}

QString SatelliteSectionPath(const QString& satellite) {
    return QStringLiteral("/Satellite/") + SatelliteElementName(satellite);
}
