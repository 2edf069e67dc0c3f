// The tracking link while another process rewrites the registry stand-in about 100 times a
// second, alternating two known pairs of satellite and range rate: whatever moment a poll
// falls on, the pair it leaves applied is one of the two.

#include "Calsat32.h"
#include "MessageRecorder.h"
#include "PollLink.h"
#include "TempFolder.h"
#include "TrackingFiles.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct PublishedPair {
    const char* Satellite;
    const char* RangeRate;
    double Value;
};
const PublishedPair Pairs[] = {{"FO-29", "-4500.5", -4500.5}, {"AO-7", "1234.25", 1234.25}};

// Writes the pairs in turn as a publisher must, a whole new file renamed over the old one,
// every 10 ms. One process throughout (perl is part of every Debian system): a shell loop
// spends its time starting mv and sleep.
const char WriterScript[] = R"(
my ($reg, @pairs) = @ARGV;
for (my $i = 0;; $i++) {
    my ($sat, $rate) = @pairs[2 * ($i % 2), 2 * ($i % 2) + 1];
    open(my $f, '>', "$reg.new") or die "$reg.new: $!";
    print $f "Windows Registry Editor Version 5.00\r\n\r\n",
        "[HKEY_CURRENT_USER\\Software\\CALSAT32]\r\n",
        "\"Satellite\"=\"$sat\"\r\n\"RangeRate\"=\"$rate\"\r\n";
    close($f) or die "$reg.new: $!";
    rename("$reg.new", $reg) or die "$reg: $!";
    select(undef, undef, undef, 0.01);
}
)";

TEST(TornRegistryRead, EveryAppliedPairIsOneThePublisherWrote) {
    TempFolder folder;
    MessageRecorder messages;
    DecimalSeparatorScope regional{QLatin1Char('.')};
    folder.Write(QStringLiteral("Satellite.xml"),
                 CatalogueXml("\t<FO-29><Beacon><Frequency>435795</Frequency></Beacon></FO-29>\n"
                              "\t<AO-7><Beacon><Frequency>145970</Frequency></Beacon></AO-7>\n"));
    folder.Write(QStringLiteral("velmora.xml"), SettingsWithRegKey("Software\\CALSAT32"));

    ASSERT_TRUE(QDir().mkpath(QFileInfo(RegistryFileName()).absolutePath()));
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral("perl"),
                 {QStringLiteral("-e"), QString::fromLatin1(WriterScript), RegistryFileName(),
                  QString::fromLatin1(Pairs[0].Satellite), QString::fromLatin1(Pairs[0].RangeRate),
                  QString::fromLatin1(Pairs[1].Satellite),
                  QString::fromLatin1(Pairs[1].RangeRate)});
    ASSERT_TRUE(writer.waitForStarted());
    ASSERT_TRUE(WaitFor([] { return QFileInfo::exists(RegistryFileName()); }, 10000));

    TCalsat32 link(nullptr);
    link.Open();
    ASSERT_TRUE(link.Active());

    // Polled as fast as the loop goes, until the name has changed a few hundred times.
    int changes = 0;
    int polls = 0;
    QString last;
    const QDeadlineTimer deadline(120000);
    while (changes < 300 && !deadline.hasExpired()) {
        PollLink(link);
        ++polls;
        const QString satellite = link.Satellite();
        const double rate = link.RangeRate();
        const bool known = std::any_of(std::begin(Pairs), std::end(Pairs), [&](const auto& p) {
            return satellite == QLatin1String(p.Satellite) && rate == p.Value;
        });
        ASSERT_TRUE(known) << "poll " << polls << " applied " << satellite.toStdString() << " "
                           << rate;
        if (satellite != last)
            ++changes;
        last = satellite;
    }
    writer.kill();
    writer.waitForFinished();
    EXPECT_GE(changes, 300) << "the publisher stalled";
    EXPECT_TRUE(messages.Messages().isEmpty());
}

} // namespace
