#pragma once
// The one door to the element-file parser for the downloaded files: whatever formats it reads,
// the update's checks and the element folder go through here.

#include "TwoLineElements.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The sets of a file's bytes. `source` names the file in messages. Throws ElementError.
std::vector<TwoLineElements> ParseElementSets(const QByteArray& bytes, const QString& source);
