#pragma once
// Element files as the sources serve them: AMSAT's nasabare.txt (CRLF, names unpadded) built
// from FO-29's published set with other NORAD numbers and epochs, checksums recomputed.

#include <QByteArray>
#include <QList>

struct ShapedSet {
    QByteArray Name;
    int CatalogNumber;
    double EpochDay; // day of 2026, "348.5" is 2026-12-14 12:00 UTC
};

inline QByteArray WithChecksum(QByteArray line) {
    int sum = 0;
    for (int i = 0; i < 68; ++i) {
        const char c = line.at(i);
        sum += c == '-' ? 1 : (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    line[68] = char('0' + sum % 10);
    return line;
}

inline QByteArray ElementSetText(const ShapedSet& set) {
    QByteArray line1 = "1 24278U 96046B   26348.50000000  .00000021  00000-0  29511-4 0  9991";
    QByteArray line2 = "2 24278  98.5326 212.4468 0349672 118.2274 245.4451 13.53251830498615";
    const QByteArray number = QByteArray::number(set.CatalogNumber).rightJustified(5, '0');
    line1.replace(2, 5, number);
    line2.replace(2, 5, number);
    line1.replace(18, 14, "26" + QByteArray::number(set.EpochDay, 'f', 8).rightJustified(12, '0'));
    return set.Name + "\r\n" + WithChecksum(line1) + "\r\n" + WithChecksum(line2) + "\r\n";
}

inline QByteArray ElementFileText(const QList<ShapedSet>& sets) {
    QByteArray text;
    for (const ShapedSet& set : sets)
        text += ElementSetText(set);
    return text;
}

// The set with its mean anomaly moved by `degrees`: the same orbit, each satellite rising at
// its own time.
inline QByteArray ShiftedElementSetText(const ShapedSet& set, double degrees) {
    const QList<QByteArray> lines = ElementSetText(set).split('\n');
    QByteArray line2 = lines[2].trimmed();
    double anomaly = line2.mid(43, 8).trimmed().toDouble() + degrees;
    while (anomaly >= 360)
        anomaly -= 360;
    line2.replace(43, 8, QByteArray::number(anomaly, 'f', 4).rightJustified(8, ' '));
    return lines[0] + "\n" + lines[1] + "\n" + WithChecksum(line2) + "\r\n";
}
