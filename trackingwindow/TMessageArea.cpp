#include "TMessageArea.h"

#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

// The text as a tool tip shows it: as plain text whatever it holds, and cut to what a tool tip
// can show, which cannot scroll (the area itself keeps all of it for copying).
QString MessageToolTip(const QString& text) {
    constexpr int MostLines = 20;
    constexpr int MostColumns = 200;
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lines.size() > MostLines) {
        lines.erase(lines.begin() + MostLines, lines.end());
        lines << Ellipsis;
    }
    for (QString& line : lines)
        if (line.size() > MostColumns)
            line = line.left(MostColumns - 1) + Ellipsis;
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>")
        .arg(lines.join(QLatin1Char('\n')).toHtmlEscaped());
}

} // namespace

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
    // The range follows the text's layout, which Qt makes after the text or the size changed.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { ShowWhatIsHidden(); });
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
    ShowWhatIsHidden();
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
    // The text edit shows a line whole only with the document's margin above and below it and
    // one pixel more; a pixel less and the last line counts as hidden, to be scrolled to.
    return lines * fontMetrics().lineSpacing() + int(2 * document()->documentMargin()) + 1 +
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
    ShowWhatIsHidden();
}

void TMessageArea::ShowWhatIsHidden() {
    // In a line or two of height a bar is two arrows and no handle: no use, only room lost.
    const bool barHasRoom = viewport()->height() >= verticalScrollBar()->sizeHint().height();
    const Qt::ScrollBarPolicy policy = barHasRoom ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy)
        setVerticalScrollBarPolicy(policy);
    const bool hidden = verticalScrollBar()->maximum() > 0;
    const QString tip = hidden ? MessageToolTip(toPlainText()) : QString();
    if (toolTip() != tip)
        setToolTip(tip);
}

void TMessageArea::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    const QScrollBar* bar = verticalScrollBar();
    if (bar->value() >= bar->maximum())
        return; // the last line shows
    const int margin = int(document()->documentMargin());
    const int right = viewport()->width() - 1 - margin;
    QRect line = cursorRect(cursorForPosition(QPoint(right, viewport()->height() - 1 - margin)));
    if (line.bottom() >= viewport()->height() - margin && line.top() > margin)
        line = cursorRect(cursorForPosition(QPoint(right, line.top() - 1)));
    QPainter painter(viewport());
    // The margin below the lines that show holds no top of the next line.
    painter.fillRect(QRect(0, line.bottom() + 1, viewport()->width(), viewport()->height()),
                     palette().color(QPalette::Base));
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        return; // the bar says that more follows
    // Without the bar, the last line that shows ends in "…".
    const int width = fontMetrics().horizontalAdvance(Ellipsis + QLatin1Char(' '));
    const QRect mark(viewport()->width() - margin - width, line.top(), width + margin,
                     line.height());
    painter.fillRect(mark, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(mark.adjusted(0, 0, -margin, 0), Qt::AlignRight | Qt::AlignVCenter, Ellipsis);
}
