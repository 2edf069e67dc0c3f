#pragma once
// A message line of the Tracking window that never grows the window, whatever it is given to
// say: the text wraps anywhere (a path or a quoted line without a space wraps too), it asks for
// at most a few lines and needs only one. Where the text takes more lines than show, a scroll
// bar reaches the rest when the area is tall enough for the bar's handle beside its arrows;
// squeezed lower, the lines that show end in "…" instead, the wheel and the keys still scroll,
// and the tool tip holds the text. Plain text only, never read as markup, and selectable, so
// that it can be copied into a report (all of it, however little shows).

#include <QPlainTextEdit>

class TMessageArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMessageArea(QWidget* parent = nullptr, int maxLines = 4);

    void SetText(const QString& text);
    QString Text() const { return toPlainText(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The lines the text takes at `width` pixels of the widget, at least 1, at most FMaxLines.
    int LinesAt(int width) const;
    int HeightOf(int lines) const;
    // A scroll bar only where it has room for its handle, and the tool tip only where lines
    // are hidden.
    void ShowWhatIsHidden();

    int FMaxLines;
    mutable int FLinesAsked = 1; // of the last size hint
};
