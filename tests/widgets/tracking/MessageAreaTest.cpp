// A message area squeezed below its text: its lines without a scroll bar that would be only
// two arrows, the text in its tool tip, and all of it still there to scroll and copy.
#include "TMessageArea.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

QString Lines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1 of the message").arg(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST(MessageArea, ShowsItsLinesWithoutUselessArrowsAndItsTextInTheToolTipWhenSqueezed) {
    const struct {
        const char* Label;
        QString Text;
        int LinesOfHeight;
        bool Bar;     // a scroll bar with room for its handle
        bool ToolTip; // lines are hidden
    } cases[] = {
        {"four lines in one", Lines(4), 1, false, true},
        {"four lines in two", Lines(4), 2, false, true},
        {"four lines in four", Lines(4), 4, false, false},
        {"one line in one", Lines(1), 1, false, false},
        {"twenty lines in five", Lines(20), 5, true, true},
        {"markup in one line", QStringLiteral("<b>bold</b>\nsecond"), 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TMessageArea area(nullptr, 5);
        // The height the area asks for to show that many lines.
        area.resize(400, area.minimumSizeHint().height() +
                             (c.LinesOfHeight - 1) * area.fontMetrics().lineSpacing());
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        area.SetText(c.Text);
        QCoreApplication::processEvents();

        EXPECT_EQ(area.verticalScrollBar()->isVisible(), c.Bar);
        if (c.Bar) {
            EXPECT_GE(area.verticalScrollBar()->height(),
                      area.verticalScrollBar()->sizeHint().height());
        }
        EXPECT_EQ(!area.toolTip().isEmpty(), c.ToolTip) << area.toolTip().toStdString();
        if (c.ToolTip) {
            // Every line of the text, as plain text: markup is not read.
            const QString tip = area.toolTip();
            for (const QString& line : c.Text.split(QLatin1Char('\n')))
                EXPECT_TRUE(tip.contains(line.toHtmlEscaped())) << line.toStdString();
        }
        EXPECT_EQ(area.Text(), c.Text);
    }
}

TEST(MessageArea, SqueezedItStillScrollsWithTheWheelAndCutsAHugeTextInItsToolTip) {
    TMessageArea area;
    area.resize(400, area.minimumSizeHint().height());
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    area.SetText(Lines(2000) + QStringLiteral("\n") + QStringLiteral("x").repeated(50000));
    QCoreApplication::processEvents();
    ASSERT_FALSE(area.verticalScrollBar()->isVisible());

    const QPoint at = area.viewport()->rect().center();
    QWheelEvent wheel(at, area.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area.viewport(), &wheel);
    EXPECT_GT(area.verticalScrollBar()->value(), 0);

    // A tool tip cannot scroll: its first lines, each cut, and the area keeps the rest.
    const QString tip = area.toolTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("line 20 of the message")));
    EXPECT_FALSE(tip.contains(QStringLiteral("line 21 of the message")));
    EXPECT_LT(tip.size(), 20 * 210);
    EXPECT_EQ(area.Text().size(), Lines(2000).size() + 1 + 50000);
}
