#pragma once
// The lamp beside the CAT switch: what CAT is doing, drawn the same in every style and theme
// (a checked button's look is the style's, and some barely show it).
//   hollow grey    off (also while Option is open)
//   amber          switching on or off: the switch waits
//   green          on, tuning
//   red            on, not tuning: the radios did not open
// Lit or hollow reads without colour; the tool tip says it in words.

#include "StatusLine.h"

#include <QWidget>

class CatLamp : public QWidget {
    Q_OBJECT
public:
    explicit CatLamp(QWidget* parent = nullptr);

    void SetState(CatState state);
    CatState State() const { return FState; }
    // Lit (filled) in every state but off.
    bool Lit() const;
    QColor Colour() const;

    QSize sizeHint() const override { return {12, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CatState FState = CatState::Off;
};
