/*
 * Checks the text given back for one line of rigctl commands, without a socket or a radio. A line
 * and a station state go into AnswerRigctlLine, and the reply is compared whole, newlines
 * included. In the FO-29 state the downlink, 435849870 USB, is read as VFOA and the uplink,
 * 145950120 LSB, as VFOB with split on. A RigctlClient passed along keeps the chosen VFO from one
 * line to the next; without one, reading starts at VFOA.
 */
#include "RigctlProtocol.h"
#include "Fo29State.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    const char* Line;
    const char* Answer;
};

// What rigctld 4.5 answers, in its short, long and extended forms.
TEST(RigctlProtocol, AnswersTheGetsAsRigctldDoes) {
    // A leading + asks for the extended form; ; or | does too, but puts that character between the
    // parts and a newline only at the end. The extended chk_vfo is the exception: it has neither a
    // name line nor RPRT.
    const LineCase cases[] = {
        {"f", "435849870\n"},
        {"\\get_freq", "435849870\n"},
        {"m", "USB\n0\n"},
        {"s", "1\nVFOB\n"},
        {"i", "145950120\n"},
        {"x", "LSB\n0\n"},
        {"v", "VFOA\n"},
        {"t", "0\n"},
        {"\\chk_vfo", "0\n"},
        {"\\get_powerstat", "1\n"},
        {"\\get_split_vfo", "1\nVFOB\n"},
        // several short commands on one line, as some loggers poll
        {"fmv", "435849870\nUSB\n0\nVFOA\n"},
        {" f  i \r", "435849870\n145950120\n"},
        // a VFO named, as a client of rigctld --vfo does
        {"f VFOB", "145950120\n"},
        {"m VFOA", "USB\n0\n"},
        {"+f", "get_freq:\nFrequency: 435849870\nRPRT 0\n"},
        {"+\\get_split_freq", "get_split_freq:\nTX Frequency: 145950120\nRPRT 0\n"},
        {"+m", "get_mode:\nMode: USB\nPassband: 0\nRPRT 0\n"},
        {"+s", "get_split_vfo:\nSplit: 1\nTX VFO: VFOB\nRPRT 0\n"},
        {"+x", "get_split_mode:\nTX Mode: LSB\nTX Passband: 0\nRPRT 0\n"},
        {"+t", "get_ptt:\nPTT: 0\nRPRT 0\n"},
        {"+\\chk_vfo", "ChkVFO: 0\n"},
        {"+\\get_powerstat", "get_powerstat:\nPower Status: 1\nRPRT 0\n"},
        {";f", "get_freq:;Frequency: 435849870;RPRT 0\n"},
        {"|m", "get_mode:|Mode: USB|Passband: 0|RPRT 0\n"},
        {"", ""},
    };
    for (const LineCase& c : cases) {
        const RigctlReply reply = AnswerRigctlLine(c.Line, Fo29());
        EXPECT_EQ(reply.Text.toStdString(), std::string(c.Answer)) << c.Line;
        EXPECT_FALSE(reply.Quit) << c.Line;
    }
}

// Nothing another program sends tunes a radio; garbage gets one answer a line, not one a byte.
TEST(RigctlProtocol, RefusesEverySetAndGarbageOnce) {
    // A refusal ends the line but keeps what was answered before it: in "f F 1 f" the first f
    // gives 435849870, F gives RPRT -11, and the last f gets nothing.
    const LineCase cases[] = {
        {"F 145000000", "RPRT -11\n"},
        {"\\set_freq 145000000", "RPRT -11\n"},
        {"M USB 2400", "RPRT -11\n"},
        {"T 1", "RPRT -11\n"},
        {"S 0 VFOA", "RPRT -11\n"},
        {"I 145000000", "RPRT -11\n"},
        {"X USB 0", "RPRT -11\n"},
        {"\\set_split_vfo 0 VFOA", "RPRT -11\n"},
        {"\\set_powerstat 0", "RPRT -11\n"},
        {"w FE FE", "RPRT -11\n"},
        {"+F 145000000", "F: 145000000\nRPRT -11\n"},
        {"+\\set_ptt 1", "set_ptt: 1\nRPRT -11\n"},
        {"f F 1 f", "435849870\nRPRT -11\n"},
        {"\\get_lock_mode", "RPRT -11\n"},
        {"\x01\x02\xff garbage", "RPRT -1\n"},
        {"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "RPRT -11\n"},
    };
    for (const LineCase& c : cases)
        EXPECT_EQ(AnswerRigctlLine(c.Line, Fo29()).Text.toStdString(), std::string(c.Answer))
            << c.Line;
}

// V chooses the side this client reads, as Hamlib's client does to read the split frequency;
// it tunes nothing.
TEST(RigctlProtocol, VChoosesTheSideAClientReads) {
    RigctlClient client;
    EXPECT_EQ(AnswerRigctlLine("V VFOB", Fo29(), client).Text, "RPRT 0\n");
    // With VFOB chosen, f and m give the uplink side. The split frequency i stays the uplink too,
    // so both read 145950120.
    EXPECT_EQ(AnswerRigctlLine("f m v i", Fo29(), client).Text,
              "145950120\nLSB\n0\nVFOB\n145950120\n");
    // currVFO is accepted and keeps the choice, as the next f shows by still reading the uplink.
    EXPECT_EQ(AnswerRigctlLine("+\\set_vfo currVFO", Fo29(), client).Text,
              "set_vfo: currVFO\nRPRT 0\n");
    EXPECT_EQ(AnswerRigctlLine("f", Fo29(), client).Text, "145950120\n");
    // An unknown VFO name drops the rest of the line, so the f after it is not answered.
    EXPECT_EQ(AnswerRigctlLine("V Nowhere f", Fo29(), client).Text, "RPRT -1\n");
    EXPECT_EQ(AnswerRigctlLine("V VFOA f", Fo29(), client).Text, "RPRT 0\n435849870\n");
    // Another client has its own.
    EXPECT_EQ(AnswerRigctlLine("f", Fo29()).Text, "435849870\n");
}

TEST(RigctlProtocol, TellsWhatIsNotThereAndQuits) {
    // Before any satellite nothing is tuned: no frequency and no mode to give.
    const StationState none;
    EXPECT_EQ(AnswerRigctlLine("f", none).Text, "RPRT -11\n");
    // The extended form still names the command before refusing it.
    EXPECT_EQ(AnswerRigctlLine("+m", none).Text, "get_mode:\nRPRT -11\n");
    StationState keyed = Fo29();
    keyed.Ptt = true;
    keyed.DownlinkMode = QStringLiteral("FM(N)");
    keyed.UplinkMode = QStringLiteral("CW-R");
    // Mode names are turned into Hamlib's: FM(N) is given as FM, CW-R as CWR.
    EXPECT_EQ(AnswerRigctlLine("tmx", keyed).Text, "1\nFM\n0\nCWR\n0\n");

    // The f before q is answered, the one after it is not; the text is filled even though Quit is
    // set.
    const RigctlReply quit = AnswerRigctlLine("f q f", Fo29());
    EXPECT_TRUE(quit.Quit);
    EXPECT_EQ(quit.Text, "435849870\nRPRT 0\n");
    EXPECT_TRUE(AnswerRigctlLine("+q", Fo29()).Quit);
}

TEST(RigctlProtocol, DumpStateLinesFitTheClientsBuffer) {
    const QByteArray block = RigctlDumpState();
    EXPECT_TRUE(block.startsWith("1\n"));
    EXPECT_TRUE(block.endsWith("done\n"));
    // The size leaves out the newline, so a line with it takes at most 96 bytes. The empty piece
    // after the last newline passes as well.
    for (const QByteArray& line : block.split('\n'))
        EXPECT_LT(line.size(), 96) << line.constData();
    EXPECT_EQ(AnswerRigctlLine("+\\dump_state", Fo29()).Text, "dump_state:\n" + block + "RPRT 0\n");
}

} // namespace
