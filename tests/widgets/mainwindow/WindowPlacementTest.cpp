// Where the window opens and what it leaves in "/Main" when it closes.
#include "MainWindowFixture.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QXmlStreamReader>

namespace {

QPoint CentredOnPrimaryScreen(const TMain& window) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = window.frameGeometry().size();
    return screen.topLeft() +
           QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
}

// A key of "/Main": its text and "Type" attribute; empty when the key is missing.
struct StoredKey {
    QString text;
    QString type;
};

StoredKey MainKey(const QByteArray& xml, const QString& key) {
    QXmlStreamReader reader(xml);
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path << reader.name().toString();
            if (path.size() == 3 && path[1] == QLatin1String("Main") && path[2] == key) {
                const QString type = reader.attributes().value(QLatin1String("Type")).toString();
                return {reader.readElementText(), type};
            }
        } else if (reader.isEndElement()) {
            path.removeLast();
        }
    }
    return {};
}

QByteArray SettingsWithMain(int left, int top) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n\t<Main>\n"
                          "\t\t<Left Type=\"9\">%1</Left>\n\t\t<Top Type=\"9\">%2</Top>\n"
                          "\t</Main>\n</root>\n")
        .arg(left)
        .arg(top)
        .toUtf8();
}

} // namespace

TEST_F(MainWindowTest, FirstStartCreatesAnEmptySettingsFileAndCentresTheWindow) {
    auto window = MakeWindow();
    EXPECT_EQ(window->pos(), CentredOnPrimaryScreen(*window));

    // Reading the position adds nothing to the file the store created.
    const QByteArray xml = Folder.Read(QStringLiteral("velmora.xml"));
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_FALSE(xml.contains("Main"));
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    EXPECT_EQ(reader.name(), QLatin1String("root"));
    EXPECT_FALSE(reader.readNextStartElement()) << "the root element is empty";
}

TEST_F(MainWindowTest, StoredPositionPlacesTheWindowUnlessBothEdgesAreZero) {
    const struct {
        int left, top;
        bool centred;
    } cases[] = {
        {120, 45, false}, {0, 40, false},    // one edge at 0 is a real place
        {35, 0, false},   {-200, 30, false}, // a monitor to the left of the primary one
        {0, 0, true},                        // cannot be told from "never stored"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        Folder.Write(QStringLiteral("velmora.xml"), SettingsWithMain(c.left, c.top));
        auto window = MakeWindow();
        const QPoint expected = c.centred ? CentredOnPrimaryScreen(*window) : QPoint(c.left, c.top);
        EXPECT_EQ(window->pos(), expected);
    }
}

// Once shown the window has the window manager's frame and title bar: it is centred by that
// outer size, and a stored place is where its outer corner goes.
TEST_F(MainWindowTest, ShownWindowIsPlacedByItsOuterFrame) {
    const struct {
        int left, top; // stored; 0, 0: centred
    } cases[] = {{0, 0}, {120, 45}, {0, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top);
        Folder.Write(QStringLiteral("velmora.xml"), SettingsWithMain(c.left, c.top));
        auto window = MakeShownWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QRect outer = window->frameGeometry();
        ASSERT_GT(outer.height(), window->height()) << "the platform frames its windows";
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint expected =
            c.left == 0 && c.top == 0
                ? screen.topLeft() + QPoint((screen.width() - outer.width()) / 2,
                                            (screen.height() - outer.height()) / 2)
                : QPoint(c.left, c.top);
        EXPECT_EQ(outer.topLeft(), expected);
        EXPECT_EQ(window->pos(), expected);
    }
}

TEST_F(MainWindowTest, CloseWritesThePositionAsIntegersUnderMain) {
    {
        auto window = MakeWindow();
        window->move(150, 60);
        EXPECT_TRUE(window->close());
    }
    const QByteArray xml = Folder.Read(QStringLiteral("velmora.xml"));
    const StoredKey left = MainKey(xml, QStringLiteral("Left"));
    const StoredKey top = MainKey(xml, QStringLiteral("Top"));
    EXPECT_EQ(left.text, QStringLiteral("150"));
    EXPECT_EQ(left.type, QStringLiteral("9"));
    EXPECT_EQ(top.text, QStringLiteral("60"));
    EXPECT_EQ(top.type, QStringLiteral("9"));
    EXPECT_TRUE(xml.contains("\n\t<Main>\n\t\t<Left")) << "tab-indented:\n" << xml.constData();

    // The next start opens where this one closed.
    auto next = MakeWindow();
    EXPECT_EQ(next->pos(), QPoint(150, 60));
}

TEST_F(MainWindowTest, ClosingStepsRunOnceOnly) {
    auto window = MakeWindow();
    Qso(*window)->setText(QStringLiteral("JA1ABC 59"));
    window->WriteLog();
    ASSERT_TRUE(window->close());
    ASSERT_TRUE(Folder.Exists(QStringLiteral("velmora.xml")));
    ASSERT_TRUE(QFile::exists(window->LogFilePath()));

    // A second close after a successful one must not write the log or the settings again.
    QFile::remove(window->LogFilePath());
    QFile::remove(Folder.SettingsFile());
    QCloseEvent again;
    QCoreApplication::sendEvent(window.get(), &again);
    EXPECT_TRUE(again.isAccepted());
    EXPECT_FALSE(QFile::exists(window->LogFilePath()));
    EXPECT_FALSE(Folder.Exists(QStringLiteral("velmora.xml")));
}
