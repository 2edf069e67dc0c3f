// Two- and three-line element sets: an optional name line, then line 1 and line 2. A set that
// cannot be read is skipped with the reason and the line; a stray line (neither an element
// line nor a name followed by a line 1) is skipped alone.

#include "ElementFileReaders.h"
#include "QuotedInput.h"

namespace {

bool IsLine(const QString& line, QChar number) {
    return line.size() >= 2 && line.at(0) == number && line.at(1) == QLatin1Char(' ');
}

// The catalogue number of a line that may be damaged elsewhere, or 0.
int NumberOfLine(const QString& line) {
    const QString field = line.mid(2, 5).trimmed();
    const int alpha5 = Alpha5Number(field);
    if (alpha5 > 0)
        return alpha5;
    bool ok = false;
    const int number = field.toInt(&ok);
    return ok && number > 0 ? number : 0;
}

class TwoLineReader {
public:
    TwoLineReader(const QString& source, ElementFileContent& content)
        : FSource(source), FContent(content) {}

    void Read(const QString& text) {
        QStringList lines = TextLines(text);
        for (QString& line : lines) {
            // Lines padded with blanks (names to 24 columns) occur.
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
        }
        for (int i = 0; i < lines.size(); ++i) {
            const QString& line = lines.at(i);
            const int number = i + 1;
            if (line.isEmpty())
                continue;
            if (IsLine(line, QLatin1Char('1'))) {
                const bool hasLine2 =
                    i + 1 < lines.size() && IsLine(lines.at(i + 1), QLatin1Char('2'));
                if (!hasLine2) {
                    Skip(number, NumberOfLine(line),
                         QStringLiteral("line 1 of an element set is not followed by its line 2"));
                    continue;
                }
                try {
                    TwoLineElements set = ParseTwoLines(line, lines.at(i + 1), number);
                    set.Name = FName;
                    FContent.Sets.push_back(set);
                    FName.clear();
                } catch (const ElementError& e) {
                    Skip(0, NumberOfLine(line), e.Message());
                }
                ++i;
                continue;
            }
            if (IsLine(line, QLatin1Char('2'))) {
                Skip(number, NumberOfLine(line),
                     QStringLiteral("line 2 of an element set without its line 1"));
                continue;
            }
            StrayName();
            FName = line.trimmed();
            if (FName.startsWith(QLatin1String("0 ")))
                FName = FName.mid(2).trimmed();
            FNameLine = number;
        }
        StrayName();
    }

private:
    // A damaged set, with the name line before it. `lineNumber` 0: the message names its line.
    void Skip(int lineNumber, int catalogNumber, const QString& reason) {
        DamagedSet damaged;
        damaged.Name = FName;
        damaged.CatalogNumber = catalogNumber;
        damaged.Message =
            FSource + QStringLiteral(", ") +
            (lineNumber > 0 ? QStringLiteral("line %1: ").arg(lineNumber) : QString()) + reason;
        FContent.Damaged.push_back(damaged);
        FName.clear();
    }

    // A name line not followed by a line 1 (a heading, a note, a page saved in its place).
    void StrayName() {
        if (FName.isEmpty())
            return;
        DamagedSet damaged;
        damaged.Name = FName;
        damaged.Message = FSource + QStringLiteral(", line %1: %2 is neither an element line "
                                                   "nor a name followed by one")
                                        .arg(FNameLine)
                                        .arg(QuotedInput(FName));
        FContent.Damaged.push_back(damaged);
        FName.clear();
    }

    QString FSource;
    ElementFileContent& FContent;
    QString FName;
    int FNameLine = 0;
};

} // namespace

void ReadTwoLineText(const QString& text, const QString& source, ElementFileContent& content) {
    TwoLineReader(source, content).Read(text);
}
