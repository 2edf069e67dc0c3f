/*
 * Passes bytes and source name to ElementFile and returns its sets.
 */
#include "ElementParsing.h"

#include "ElementFile.h"

std::vector<TwoLineElements> ParseElementSets(const QByteArray& bytes, const QString& source) {
    return ElementFile::Parse(bytes, source).Sets();
}
