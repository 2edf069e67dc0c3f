/*
 * Draws the CAT state as a small round lamp. SetState stores the state, puts it into words for the
 * tool tip and accessible name, and asks for a repaint when the state is a new one; paintEvent
 * then takes the look from Lit and Colour, which both derive from the stored state alone.
 */
#include "CatLamp.h"

#include <QPainter>

CatLamp::CatLamp(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // FState already starts as Off, so this call sets the words and asks for no repaint.
    SetState(CatState::Off);
}

void CatLamp::SetState(CatState state) {
    const bool changed = state != FState;
    FState = state;
    QString words;
    switch (state) {
    case CatState::Off:
        words = tr("CAT is off");
        break;
    case CatState::PausedOptions:
        words = tr("CAT is off while Option is open; it comes back on after it");
        break;
    case CatState::Opening:
        words = tr("CAT is switching on");
        break;
    case CatState::Closing:
        words = tr("CAT is switching off");
        break;
    case CatState::On:
        words = tr("CAT is on: Velmora tunes the radios");
        break;
    case CatState::NotTuning:
        words = tr("CAT is on but not tuning: the radios did not open");
        break;
    }
    setToolTip(words);
    setAccessibleName(words);
    if (changed)
        update();
}

bool CatLamp::Lit() const {
    return FState != CatState::Off && FState != CatState::PausedOptions;
}

QColor CatLamp::Colour() const {
    switch (FState) {
    case CatState::Opening:
    case CatState::Closing:
        return QColor(0xF0, 0xA0, 0x00);
    case CatState::On:
        return QColor(0x1E, 0xB4, 0x3C);
    case CatState::NotTuning:
        return QColor(0xD8, 0x20, 0x20);
    case CatState::Off:
    case CatState::PausedOptions:
        break;
    }
    // Off and PausedOptions end up here, as the unlit grey.
    return QColor(0x90, 0x90, 0x90);
}

void CatLamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margin leaves room for the pen: in a 12 by 12 widget the circle spans 1 to 11, and the
    // 1.5 wide pen reaches 0.75 beyond it.
    const int side = std::min(width(), height()) - 2;
    const QRectF lamp((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QColor colour = Colour();
    painter.setPen(QPen(Lit() ? colour.darker(150) : colour, 1.5));
    painter.setBrush(Lit() ? QBrush(colour) : Qt::NoBrush);
    painter.drawEllipse(lamp);
}
