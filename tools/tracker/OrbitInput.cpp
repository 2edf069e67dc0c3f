/*
 * Looks up a satellite's elements, judges their age, lists catalogue names and formats UTC times.
 * Lookup and catalogue failures leave as ElementError with a message that names the file and,
 * where it helps, the option to use instead.
 */
#include "OrbitInput.h"

#include "uXMLRoutine.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimeZone>
#include <cmath>

const TwoLineElements& ElementsFor(const std::vector<TwoLineElements>& sets,
                                   const QString& fileName, const QString& name,
                                   int catalogNumber) {
    const TwoLineElements* set = FindElements(sets, name, catalogNumber);
    if (!set) {
        if (catalogNumber > 0)
            throw ElementError(
                QStringLiteral("%1 holds no element set of NORAD number %2 (for \"%3\")")
                    .arg(fileName)
                    .arg(catalogNumber)
                    .arg(name));
        throw ElementError(QStringLiteral("%1 holds no element set named \"%2\" (the name line, "
                                          "or a part of it in parentheses; --norad finds a set "
                                          "by its number)")
                               .arg(fileName, name));
    }
    return *set;
}

QString StaleElementWarning(const TwoLineElements& set, const QString& name, double nowUnix) {
    // Positive when the epoch lies in the past. The limit holds both ways: 45 gives "45 days old",
    // -40 gives "40 days ahead of the clock". The number is rounded, so 30.4 warns but prints as
    // 30.
    const double days = (nowUnix - set.EpochUnix) / 86400.0;
    if (std::fabs(days) <= StaleElementDays)
        return {};
    return QStringLiteral("warning: the elements of %1 are %2 days %3 (epoch %4 UTC): positions "
                          "and Doppler drift; download fresh elements")
        .arg(name)
        .arg(std::fabs(days), 0, 'f', 0)
        .arg(days > 0 ? QStringLiteral("old") : QStringLiteral("ahead of the clock"))
        .arg(UtcText(set.EpochUnix));
}

QStringList CatalogueSatelliteNames(const QString& fileName) {
    if (!QFileInfo(fileName).isFile())
        throw ElementError(QStringLiteral("no satellite catalogue %1: name the satellites with "
                                          "--satellite")
                               .arg(fileName));
    try {
        const TXMLFile catalogue(fileName);
        QStringList names;
        catalogue.GetNodeNames(names, catalogue.RootNode());
        // An Error from the XML reader is turned into ElementError below, so callers have one type
        // to catch.
        return names;
    } catch (const Error& e) {
        throw ElementError(QStringLiteral("the satellite catalogue %1 cannot be read: %2")
                               .arg(fileName, e.Message()));
    }
}

QString UtcText(double unixSeconds) {
    // Floor drops the fraction towards the past, so 59.9 shows second 59, and -0.5 shows 23:59:59
    // of the day before 1970.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(unixSeconds)) * 1000, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString UtcTimeText(double unixSeconds) {
    // Skips the ten characters of the date and the space after it.
    return UtcText(unixSeconds).mid(11);
}
