#pragma once
// A message line of the Tracking window that never grows the window, whatever it is given to
// say: the text wraps anywhere (a path or a quoted line without a space wraps too), it asks for
// at most a few lines and needs only one, and a scroll bar reaches the rest. Plain text only,
// never read as markup, and selectable, so that it can be copied into a report.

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

private:
    // The lines the text takes at `width` pixels of the widget, at least 1, at most FMaxLines.
    int LinesAt(int width) const;
    int HeightOf(int lines) const;

    int FMaxLines;
    mutable int FLinesAsked = 1; // of the last size hint
};
