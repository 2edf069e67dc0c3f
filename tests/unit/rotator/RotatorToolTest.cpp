// velmora-tracker rotator, as a portable copy in the test's folder keeps tracker.xml beside it.

#include "TempFolder.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs the built tracker program as a child process from a temporary folder and checks its exit
// code and what it prints. PortableTool copies the executable there and points the configuration
// and runtime folders at the same place; each call then starts a new process, so settings pass
// from one call to the next only through files. The steps of the test build on each other and must
// keep their order: nothing saved, a first save, a partial change, refused commands, and a last
// look at what is stored.
struct ToolRun {
    int ExitCode = -1;
    QString Out, Err;
};

class PortableTool {
public:
    explicit PortableTool(const TempFolder& folder)
        : FProgram(folder.File(QStringLiteral("velmora-tracker"))),
          FEnvironment(QProcessEnvironment::systemEnvironment()) {
        // QFile::copy does not overwrite, so the folder must not hold a program of that name yet.
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELMORA_TRACKER), FProgram));
        // The rest of the system environment is kept, so the child still finds what it needs to
        // start; just these two folders are redirected.
        FEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.Path());
        FEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.Path());
    }
    ToolRun operator()(const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(FEnvironment);
        process.start(FProgram, arguments);
        // Waits up to 60 seconds. A timeout is recorded as a failure, but the run still returns
        // whatever was read.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }

private:
    QString FProgram;
    QProcessEnvironment FEnvironment;
};

TEST(RotatorTool, SavesPrintsAndRefuses) {
    TempFolder folder;
    const PortableTool tool(folder);
    // track before anything is saved: "saved" has nothing to use.
    for (const auto& [arguments, says] : std::vector<std::pair<QStringList, const char*>>{
             {{"--rotator", "saved"}, "--rotator saved: no rotator saved"},
             {{"--rotator", "dummy"}, "--rotator needs a Hamlib model number"},
             {{"--rotator-port", "/dev/ttyUSB0"}, "--rotator-port needs --rotator MODEL"},
             {{"--speed", "0.5"}, "--speed must be from 1 to 1000"},
         }) {
        // The common arguments come first and the case's own are appended, so the expected message
        // can be put down to the appended ones.
        const ToolRun t = tool(QStringList{"track", "--satellite", "FO-29", "--tle",
                                           QStringLiteral(ORBIT_DATA "/amateur.tle"), "--qth",
                                           "35.68,139.77", "--duration", "1", "--key", "K"} +
                               arguments);
        EXPECT_EQ(t.ExitCode, 2) << says;
        EXPECT_TRUE(t.Err.contains(QString::fromUtf8(says))) << t.Err.toStdString();
    }
    // Without options the command prints what is saved. Having nothing saved is an answer and not
    // an error, hence exit code 0.
    ToolRun r = tool({QStringLiteral("rotator")});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("No rotator saved"))) << r.Out.toStdString();

    // The azimuth is left out, so its range must come from the model, while 0-180 replaces the
    // model's elevation range.
    r = tool({"rotator", "--model", "1", "--slew", "4", "--park", "180,90", "--horizon", "0-90:10",
              "--elevation", "0-180"});
    // ASSERT stops the test here, since everything after it relies on these settings being saved.
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    EXPECT_TRUE(QFile::exists(folder.File(QStringLiteral("tracker.xml"))));
    // Hamlib's dummy: its own azimuth range, the elevation overridden.
    EXPECT_TRUE(r.Out.contains(QStringLiteral("azimuth -180 to 450, elevation 0 to 180")))
        << r.Out.toStdString();

    // A later change keeps what it does not name.
    r = tool({"rotator", "--tolerance", "3"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err.toStdString();
    // A separate run without options shows what reached the file: the new tolerance beside the
    // slew, park, horizon and elevation of the first save.
    r = tool({"rotator"});
    EXPECT_EQ(r.ExitCode, 0);
    for (const char* line : {"Model: 1\n", "Slew: 4°/s\n", "Tolerance: 3°\n", "Park: 180,90\n",
                             "Horizon limits: 0-90:10\n", "Elevation: 0 to 180\n",
                             "Azimuth: the model's own range\n", " 8 data bits, 1 stop bit, "})
        EXPECT_TRUE(r.Out.contains(QString::fromUtf8(line))) << line << r.Out.toStdString();
    // With neither azimuth end set, the text must use the short form, and a single stop bit must
    // stay singular.
    for (const char* words : {"the model's to the model's", "1 stop bits"})
        EXPECT_FALSE(r.Out.contains(QString::fromUtf8(words))) << words << r.Out.toStdString();

    // Bad values, an option this command does not know and an option without its value must all be
    // refused alike. "--speed" is known to track, as the cases above show, but not to rotator.
    const struct {
        QStringList Arguments;
        const char* Says;
    } bad[] = {
        {{"rotator", "--model", "987654"}, "Hamlib knows no rotator model 987654"},
        {{"rotator", "--horizon", "0-90"}, "is not FROM-TO:ELEVATION"},
        {{"rotator", "--park", "north"}, "neither \"stay\" nor AZIMUTH,ELEVATION"},
        {{"rotator", "--azimuth", "450-0"}, "the minimum must be below the maximum"},
        {{"rotator", "--slew", "0"}, "--slew must be above 0"},
        {{"rotator", "--speed", "3"}, "unknown option \"--speed\""},
        {{"rotator", "--port"}, "--port needs a value"},
    };
    for (const auto& b : bad) {
        r = tool(b.Arguments);
        EXPECT_EQ(r.ExitCode, 2) << b.Says;
        EXPECT_TRUE(r.Err.contains(QString::fromUtf8(b.Says))) << r.Err.toStdString();
    }
    // Nothing refused reached the file.
    r = tool({"rotator"});
    // Model 987654 and the park position "north" were among the refused values, so these two lines
    // would show it if either had been stored.
    EXPECT_TRUE(r.Out.contains(QStringLiteral("Model: 1\n"))) << r.Out.toStdString();
    EXPECT_TRUE(r.Out.contains(QStringLiteral("Park: 180,90\n")));
}

} // namespace
