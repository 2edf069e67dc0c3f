#include "ElementParsing.h"

std::vector<TwoLineElements> ParseElementSets(const QByteArray& bytes, const QString& source) {
    return ParseElementText(QString::fromUtf8(bytes), source);
}
