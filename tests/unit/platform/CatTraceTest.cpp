// The radio link's trace: one line per frame, off unless asked for.
#include "CatTrace.h"
#include "TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks the formatting of a trace line apart from any file, then the switching on and off of the
// trace that writes such lines.
TEST(CatTrace, OneLinePerFrameWithItsTimeAndDirection) {
    const struct {
        const char* what;
        QByteArray bytes;
        char direction;
        const char* line;
    } cases[] = {
        {"FT-847 frame sent, as hex", QByteArray::fromHex("1458000011"), '>',
         "1234 /dev/pts/3 > 14 58 00 00 11"},
        {"FT-847 reply", QByteArray::fromHex("435854350a"), '<',
         "1234 /dev/pts/3 < 43 58 54 35 0A"},
        {"FT-2000 command, as text", "FA014200000;", '>', "1234 /dev/pts/3 > \"FA014200000;\""},
        {"a read that got no answer", QByteArray(), '<', "1234 /dev/pts/3 <"},
    };
    // The length is passed explicitly because a binary frame may hold zero bytes, as the first
    // case does, and would be cut short as a C string.
    for (const auto& c : cases)
        EXPECT_EQ(CatTraceLine(1234, QStringLiteral("/dev/pts/3"), c.direction, c.bytes.constData(),
                               int(c.bytes.size())),
                  QString::fromLatin1(c.line))
            << c.what;
}

TEST(CatTrace, WritesToTheTraceFileOnlyWhileOn) {
    TempFolder folder;
    const QString file = folder.File(QStringLiteral("trace.txt"));
    const QByteArray frame = QByteArray::fromHex("0000000080");

    EXPECT_FALSE(lcCat().isDebugEnabled());
    // Sent before the trace is started, so it must leave nothing behind; the same frame after the
    // start is the one line expected.
    TraceFrame(QStringLiteral("tty0"), '>', frame.constData(), int(frame.size()));

    QString reason;
    ASSERT_TRUE(StartCatTrace(file, reason)) << reason.toStdString();
    TraceFrame(QStringLiteral("tty0"), '>', frame.constData(), int(frame.size()));
    StopCatTrace();
    // The opposite direction tells this frame from the recorded one, should it reach the file
    // after the stop.
    TraceFrame(QStringLiteral("tty0"), '<', frame.constData(), int(frame.size()));

    QFile trace(file);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = trace.readAll().split('\n');
    // The text ends in a newline, so the split yields the line and an empty remainder.
    ASSERT_EQ(lines.size(), 2); // one line and the end of it
    // Only the end is compared, since the time in front differs from run to run.
    EXPECT_TRUE(lines.at(0).endsWith(" tty0 > 00 00 00 00 80")) << lines.at(0).toStdString();

    // The parent folder does not exist, so the start fails; it must give a reason and leave the
    // category disabled.
    EXPECT_FALSE(StartCatTrace(folder.File(QStringLiteral("no/such/folder/trace.txt")), reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(lcCat().isDebugEnabled());
}

} // namespace
