// OMM in CSV as CelesTrak serves it: a header row naming the OMM keywords, then one row per
// set. Fields may be quoted ("..." with "" for a quote), as CSV writers do for a comma.

#include "ElementFileReaders.h"
#include "QuotedInput.h"

namespace {

QStringList Cells(const QString& line) {
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() &&
                line.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells << cell;
    return cells;
}

} // namespace

void ReadOmmCsv(const QString& text, const QString& source, ElementFileContent& content) {
    const QStringList lines = TextLines(text);
    QStringList header;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cells = Cells(line);
        if (header.isEmpty()) {
            for (const QString& cell : cells)
                header << cell.trimmed();
            continue;
        }
        const QString where = QStringLiteral("%1, line %2").arg(source).arg(i + 1);
        if (cells.size() != header.size()) {
            // What the row still tells of its satellite, so that asking for it fails.
            DamagedSet damaged;
            damaged.Name = cells.value(header.indexOf(QStringLiteral("OBJECT_NAME"))).trimmed();
            damaged.CatalogNumber =
                cells.value(header.indexOf(QStringLiteral("NORAD_CAT_ID"))).trimmed().toInt();
            const QString who = damaged.Name.isEmpty()
                                    ? QString()
                                    : QStringLiteral(" (%1)").arg(InputExcerpt(damaged.Name));
            damaged.Message = where + who +
                              QStringLiteral(": %1 fields, where the header names %2")
                                  .arg(cells.size())
                                  .arg(header.size());
            content.Damaged.push_back(damaged);
            continue;
        }
        OmmFields fields;
        for (int c = 0; c < cells.size(); ++c)
            fields.insert(header.at(c), cells.at(c));
        TakeOmmRecord(fields, where, i + 1, content);
    }
}
