/*
 * Decides which radio failures are worth telling from a mask of failing sides, the texts already
 * said and one silence flag; a successful exchange clears its side from the mask and the texts.
 */
#include "RadioLedger.h"

#include <iterator>

void RadioLedger::Clear() {
    FSaid.clear();
    FFailingSides = NoSide;
    FSilenceSaid = false;
}

void RadioLedger::Answered(int side) {
    if (side == NoSide)
        return;
    FFailingSides &= ~side;
    for (auto said = FSaid.begin(); said != FSaid.end();) {
        said.value() &= ~side;
        said = said.value() == NoSide ? FSaid.erase(said) : std::next(said);
    }
}

bool RadioLedger::Failed(int side, const QString& text) {
    // Judged before the updates below, which would make this very failure look already said.
    const bool news =
        !FSaid.contains(text) &&
        (side == NoSide ? FFailingSides == NoSide && !FSilenceSaid : !(FFailingSides & side));
    FFailingSides |= side;
    FSaid[text] |= side == NoSide ? BothSides : side;
    return news;
}

bool RadioLedger::Silent(int side) {
    const bool news = !FSilenceSaid && !(FFailingSides & side);
    FSilenceSaid = true;
    FFailingSides |= side;
    return news;
}
