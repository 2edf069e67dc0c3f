// The bridge against Debian's Wine: values written into a running prefix with "wine reg add",
// as the tracking program writes them, reach the registry stand-in. One throwaway prefix serves
// the whole run: its first start takes tens of seconds.

#include "RegistryKey.h"
#include "TempFolder.h"
#include "ThrowawayWinePrefix.h"
#include "WineBridge.h"
#include "WineRegistry.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace {

const QString CalsatKey = QStringLiteral("Software\\CALSAT32");

// A call of Wine in the test's prefix may take a while on a loaded machine; a hang still ends.
constexpr int WineCallMs = 180000;

class RealWine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // reg reads its arguments in the locale's character set: UTF-8, so that names beyond
        // ASCII reach the registry as they are. The prefix keeps this locale for the whole run.
        hadLocale = qEnvironmentVariableIsSet("LC_ALL");
        oldLocale = qgetenv("LC_ALL");
        qputenv("LC_ALL", "C.UTF-8");
        wineProgram = FindWineProgram();
        ASSERT_FALSE(wineProgram.isEmpty()) << "Wine is not installed (scripts/install-deps.sh)";
        prefix = std::make_unique<ThrowawayWinePrefix>(wineProgram, WineCallMs);
        ASSERT_TRUE(prefix->Ready()) << "wineboot --init failed";
        std::cout << "Wine prefix set up in " << prefix->SetUpMs() / 1000.0 << " s" << std::endl;
    }

    static void TearDownTestSuite() {
        prefix.reset();
        if (hadLocale)
            qputenv("LC_ALL", oldLocale);
        else
            qunsetenv("LC_ALL");
    }

    void SetUp() override { ASSERT_TRUE(prefix && prefix->Ready()); }

    static QString Prefix() { return prefix->Path(); }

    // What the tracking program does.
    static void WriteInWine(const QString& name, const QString& value) {
        ASSERT_EQ(prefix->WriteString(CalsatKey, name, value), 0)
            << name.toStdString() << "=" << value.toStdString();
    }

    static QString StandIn(const QString& name) {
        RegistryKey reg;
        return reg.OpenKey(CalsatKey) ? reg.ReadString(name) : QStringLiteral("(no key)");
    }

    static std::unique_ptr<ThrowawayWinePrefix> prefix;
    static QString wineProgram;
    static bool hadLocale;
    static QByteArray oldLocale;

    TempFolder folder; // XDG_CONFIG_HOME: the stand-in of each test lies in here
};

std::unique_ptr<ThrowawayWinePrefix> RealWine::prefix;
QString RealWine::wineProgram;
bool RealWine::hadLocale = false;
QByteArray RealWine::oldLocale;

TEST_F(RealWine, TheRoundAfterEachWriteMirrorsIt) {
    WineRegistry wine(wineProgram, Prefix(), WineCallMs);
    WineBridge bridge(wine, RegistryFileName(), CalsatKey);
    const struct {
        const char* Name;
        const char* Value; // written in Wine before the round; null: nothing written
        MirrorRound::Outcome Result;
    } steps[] = {
        {"Satellite", "FO-29", MirrorRound::Outcome::Mirrored},
        {"RangeRate", "-1234,5", MirrorRound::Outcome::Mirrored}, // comma separator kept
        {nullptr, nullptr, MirrorRound::Outcome::Unchanged},
        {"RangeRate", "-1200,25", MirrorRound::Outcome::Mirrored},
        {"Satellite", "ふじ (FO-29) Ñ", MirrorRound::Outcome::Mirrored},
        {"RangeRate", "3.5", MirrorRound::Outcome::Mirrored},
    };
    QMap<QString, QString> inWine;
    for (const auto& step : steps) {
        if (step.Name) {
            const QString name = QString::fromUtf8(step.Name);
            inWine[name] = QString::fromUtf8(step.Value);
            WriteInWine(name, inWine[name]);
        }
        SCOPED_TRACE(step.Value ? step.Value : "(nothing written)");
        const MirrorRound round = bridge.MirrorOnce();
        EXPECT_EQ(round.Result, step.Result) << round.Message.toStdString();
        for (auto it = inWine.cbegin(); it != inWine.cend(); ++it)
            EXPECT_EQ(StandIn(it.key()), it.value()) << it.key().toStdString();
    }
}

TEST_F(RealWine, AKeyWineDoesNotHaveIsMissingNotAFailure) {
    WineRegistry wine(wineProgram, Prefix(), WineCallMs);
    const WineKeyValues read =
        wine.ReadStringValues(QStringLiteral("Software\\VelmoraNoSuchKey"), {});
    EXPECT_EQ(read.Result, WineKeyValues::Status::Missing) << read.Message.toStdString();
    EXPECT_FALSE(read.Message.isEmpty());
    EXPECT_FALSE(QFile::exists(RegistryFileName()));
}

TEST_F(RealWine, TheToolMirrorsLiveUntilTerminated) {
    WriteInWine(QStringLiteral("Satellite"), QStringLiteral("AO-7"));
    WriteInWine(QStringLiteral("RangeRate"), QStringLiteral("-4500,5"));
    QProcess tool;
    tool.start(QStringLiteral(VELMORA_TRACKER),
               {"wine", "--prefix", Prefix(), "--timeout", QString::number(WineCallMs / 1000)});
    ASSERT_TRUE(tool.waitForStarted());
    auto waitForStandIn = [&](const QString& name, const QString& value) {
        const QDeadlineTimer deadline(WineCallMs);
        while (StandIn(name) != value && !deadline.hasExpired())
            QThread::msleep(20);
        return StandIn(name) == value;
    };
    EXPECT_TRUE(waitForStandIn(QStringLiteral("RangeRate"), QStringLiteral("-4500,5")));
    EXPECT_EQ(StandIn(QStringLiteral("Satellite")), QStringLiteral("AO-7"));
    WriteInWine(QStringLiteral("RangeRate"), QStringLiteral("-4400,75"));
    EXPECT_TRUE(waitForStandIn(QStringLiteral("RangeRate"), QStringLiteral("-4400,75")));

    ::kill(pid_t(tool.processId()), SIGTERM);
    ASSERT_TRUE(tool.waitForFinished(WineCallMs));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    const QString out = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Satellite \"AO-7\"  RangeRate \"-4400,75\"")))
        << out.toStdString();
    EXPECT_TRUE(out.endsWith(QStringLiteral("Stopped.\n"))) << out.toStdString();
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardError()), QString());
}

} // namespace
