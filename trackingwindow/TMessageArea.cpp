#include "TMessageArea.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

TMessageArea::TMessageArea(QWidget* parent, int maxLines)
    : QPlainTextEdit(parent), FMaxLines(std::max(1, maxLines)) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::ClickFocus);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Drawn on the window's colour, as a label is.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    setPalette(colours);
    // Up to its lines when the window has the room, down to one when it has not.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void TMessageArea::SetText(const QString& text) {
    if (text == toPlainText())
        return;
    setPlainText(text);
    updateGeometry();
}

int TMessageArea::LinesAt(int width) const {
    const QMargins margins = contentsMargins();
    const qreal room = width - margins.left() - margins.right() - 2 * document()->documentMargin() -
                       verticalScrollBar()->sizeHint().width();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    int lines = 0;
    // Only as far as the lines that show: a text of megabytes is not laid out to its end.
    for (QTextBlock block = document()->begin(); block.isValid() && lines < FMaxLines;
         block = block.next()) {
        QTextLayout layout(block.text(), font());
        layout.setTextOption(option);
        layout.beginLayout();
        do {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(std::max<qreal>(room, 1));
            ++lines;
        } while (lines < FMaxLines);
        layout.endLayout();
    }
    return std::clamp(lines, 1, FMaxLines);
}

int TMessageArea::HeightOf(int lines) const {
    const QMargins margins = contentsMargins();
    return lines * fontMetrics().lineSpacing() + int(2 * document()->documentMargin()) +
           margins.top() + margins.bottom();
}

QSize TMessageArea::sizeHint() const {
    // No width of its own: the window gives it what it has.
    FLinesAsked = LinesAt(width());
    return {fontMetrics().averageCharWidth() * 20, HeightOf(FLinesAsked)};
}

QSize TMessageArea::minimumSizeHint() const {
    return {fontMetrics().averageCharWidth() * 10, HeightOf(1)};
}

void TMessageArea::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // Narrower or wider, the text may take more or fewer lines than the layout was told.
    if (LinesAt(width()) != FLinesAsked)
        updateGeometry();
}
