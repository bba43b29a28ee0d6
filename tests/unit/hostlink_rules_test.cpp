// The pure rules of the host link (the telnet walk, the frame scan, the certificates file) and
// of what a service tells its manager (status line, journal priority), as tables written from
// the rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eventlog/journal_priority.h"
#include "hostlink/frame_scanner.h"
#include "hostlink/password_mask.h"
#include "hostlink/pem_certificates.h"
#include "hostlink/service_status.h"
#include "hostlink/telnet_negotiation.h"
#include "shared/shared_state.h"

namespace plx {
namespace {

using Strings = std::vector<std::string>;

std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (const int value : values) text += static_cast<char>(value);
    return text;
}

// IAC SB TERMINAL-TYPE IS "VT100" IAC SE, written out from the telnet rules.
const std::string kVt100 = bytes({255, 250, 24, 0, 86, 84, 49, 48, 48, 255, 240});

// One walk over the reads of each case, as over one connection's stream.
TEST(HostlinkRules, TelnetWalkAnswersEachCommandOnceWholeInOrder) {
    const std::string will24 = bytes({255, 251, 24}), wont24 = bytes({255, 252, 24});
    const std::string do24 = bytes({255, 253, 24}), dont24 = bytes({255, 254, 24});
    const std::string will1 = bytes({255, 251, 1}), wont1 = bytes({255, 252, 1});
    const std::string do1 = bytes({255, 253, 1}), dont1 = bytes({255, 254, 1});
    const std::string sendType = bytes({255, 250, 24, 1, 255, 240});
    const struct {
        const char* name;
        Strings reads;
        Strings replies;
    } cases[] = {
        {"DO 24", {do24}, {will24}},
        {"DO 24, SB", {do24 + sendType}, {will24, kVt100}},
        {"WILL twice", {will1 + bytes({255, 251, 3})}, {do1, bytes({255, 253, 3})}},
        {"DO other", {do1}, {wont1}},
        // A request for the state an option already has gets no answer.
        {"DONT 24 while off", {dont24}, {}},
        {"DONT 24 once on", {do24 + dont24}, {will24, wont24}},
        {"WILL 24: a client's option", {will24 + will24}, {dont24, dont24}},
        {"WONT while off", {wont1}, {}},
        {"WONT once on", {will1 + wont1}, {do1, dont1}},
        {"no IAC", {"\x1b[2J<000112340>\r\n" + std::string(5000, 'x')}, {}},
        {"IAC IAC: the second is an IAC", {bytes({255}) + will1}, {do1}},
        {"after GA passed over", {bytes({255, 249}) + do24}, {}},
        {"NOP passes one byte", {bytes({255, 241, 0}) + do24}, {will24}},
        {"SB of another option", {bytes({255, 250, 31, 0, 80, 255, 240})}, {}},
        {"SB before DO 24", {sendType}, {}},
        {"SB never closed", {do24 + bytes({255, 250, 24, 1}) + do1}, {will24, wont1}},
        {"twice answered once", {do24 + do24}, {will24}},
        {"refused each time", {do1 + do1}, {wont1, wont1}},
        {"amid text", {"AB" + will1 + "C"}, {do1}},
        // A command cut by the end of a read is answered once its rest arrives, whole.
        {"cut after IAC", {do24 + bytes({255}), bytes({253, 1})}, {will24, wont1}},
        {"DO without option", {bytes({255, 253}), bytes({24})}, {will24}},
        {"WILL without option",
         {will1 + bytes({255, 251}), bytes({3})},
         {do1, bytes({255, 253, 3})}},
        {"SB cut twice",
         {do24 + bytes({255, 250, 24}), bytes({1, 255}), bytes({240})},
         {will24, kVt100}},
        {"lone IAC", {bytes({255})}, {}},
        {"tail is data", {bytes({24}) + do1}, {wont1}},
        // A host that sends back what it receives: our answers, echoed, end the exchange.
        {"echoed terminal type",
         {do24 + sendType, will24 + kVt100, dont24, wont24},
         {will24, kVt100, dont24, wont24}},
        {"echoed on and off", {do24 + dont24, will24 + wont24, dont24}, {will24, wont24, dont24}},
        {"echoed acceptance", {will1, do1, wont1, dont1}, {do1, wont1, dont1}},
        {"echoed refusal", {do1, wont1}, {wont1}},
    };
    for (const auto& c : cases) {
        TelnetNegotiation walk;
        Strings replies;
        for (const std::string& read : c.reads) {
            for (auto& reply : walk.replies(read)) replies.push_back(std::move(reply));
        }
        EXPECT_EQ(replies, c.replies) << c.name;
    }
    // A new connection starts with every option off.
    TelnetNegotiation walk;
    walk.replies(do24 + bytes({255}));
    walk.reset();
    EXPECT_EQ(walk.replies(bytes({253, 1}) + do24), Strings{will24});
}

TEST(HostlinkRules, FrameScanFindsTheFramesInStreamOrder) {
    const struct {
        std::string text;
        Strings frames;
    } cases[] = {
        {"\x1b[5;10H<000112340>\r\n", {"000112340"}},
        {"<<000112340>", {"000112340"}},
        {"<00011234>", {}},    // eight characters
        {"<0001123400>", {}},  // ten
        {"<000112340><****12340>", {"000112340", "****12340"}},
        {"<000112340<****12340>", {}},  // an opening when full drops both
        {">>000112340>", {}},
        {"<12>x<000112340>", {"000112340"}},
        {"<\x01\x02\x03\x04\x05\x06\x07\x08\x09>", {"\x01\x02\x03\x04\x05\x06\x07\x08\x09"}},
        {"<\xff\xfd\x18"
         "123456>",
         {"\xff\xfd\x18"
          "123456"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FrameScanner().scan(c.text), c.frames) << c.text;
}

// What the receive log shows of each read when the password is "s3cret!", however the host's
// echo of it is cut; the last text is what the end of the stream shows of what was held back.
TEST(HostlinkRules, PasswordNeverShowsWhereverTheStreamCutsIt) {
    const struct {
        Strings reads;
        Strings shown;
    } cases[] = {
        {{"QUSER\ts3cret!\r"}, {"QUSER\t********\r", ""}},
        {{"s3cret!s3cret!"}, {"****************", ""}},
        {{"QUSER\ts3c", "ret!\r"}, {"QUSER\t", "********\r", ""}},
        {{"s", "3", "cret!"}, {"", "", "********", ""}},
        {{"x s3", "cold"}, {"x ", "s3cold", ""}},  // held back, then not the password
        {{"s3cret", "s3cret!"}, {"", "s3cret********", ""}},
        {{"QUSER\ts3c"}, {"QUSER\t", "********"}},  // the stream ends in the middle of it
        {{"plain", "text"}, {"plain", "text", ""}},
    };
    for (const auto& c : cases) {
        PasswordMask mask;
        Strings shown;
        for (const std::string& read : c.reads) shown.push_back(mask.shown(read, "s3cret!"));
        shown.push_back(mask.end());
        EXPECT_EQ(shown, c.shown) << c.reads[0];
    }
    EXPECT_EQ(PasswordMask().shown("s3cret!", ""), "s3cret!");  // no password: nothing to hide
}

TEST(HostlinkRules, ServiceStatusSaysWhereTheLinkGoesOrWhenItIsTriedAgain) {
    const std::pair<LinkPicture, const char*> cases[] = {
        {{ONLINE, " as400.plant ", "23 ", false, false, "Connected"}, "ONLINE as400.plant:23"},
        {{ONLINE, "as400.plant", "992", false, false, "Connected (TLS)", true},
         "ONLINE as400.plant:992 (TLS)"},
        {{PAUSE, "198.18.0.5", "23", true, false, "PAUSE"}, "PAUSE"},
        {{OFFLINE, "198.18.0.5", "23", true, false, "Try to connect to 198.18.0.5"},
         "OFFLINE, connecting to 198.18.0.5:23"},
        {{OFFLINE, "198.18.0.5", "23", false, true, "Error: Connection refused"},
         "OFFLINE, next attempt within 5 s (Error: Connection refused)"},
        {{OFFLINE, "198.18.0.5", "23", false, false, "Close connection"},
         "OFFLINE, next attempt within 10 s (Close connection)"},
        {{OFFLINE, "198.18.0.5", "23", false, false, "Connected (TLS)"},
         "OFFLINE, next attempt within 10 s"},
    };
    for (const auto& [link, text] : cases) EXPECT_EQ(serviceStatusText(link), text);
}

// What `journalctl -p warning` shows: a link that fails and data that is lost, not routine.
TEST(JournalPriority, FollowsWhatTheEventMeans) {
    using enum JournalPriority;
    const struct {
        const char* mode;
        EventKind kind;
        JournalPriority priority;
    } rows[] = {
        {"Status", EventKind::LinkLost, Warning}, {"Status", EventKind::Routine, Info},
        {"Warning", EventKind::DataLost, Error},  {"Warning", EventKind::Routine, Warning},
        {"TEST", EventKind::Routine, Info},
    };
    for (const auto& row : rows) EXPECT_EQ(journalPriority(row.mode, row.kind), row.priority);
}

TEST(HostlinkRules, CertificatesFileIsReadBlockByBlockOrRefusedWithTheReason) {
    const std::string begin = "-----BEGIN CERTIFICATE-----", end = "-----END CERTIFICATE-----";
    const struct {
        std::string text;
        Strings der;
        const char* problem;
    } rows[] = {
        // Text around the blocks, lines ending CR LF, base64 over several lines.
        {"Plant CA\r\n" + begin + "\r\nMAMC\r\nAQU=\r\n" + end + "\r\n",
         {std::string("\x30\x03\x02\x01\x05", 5)},
         ""},
        // A key put in by mistake is skipped; lines ending LF; trailing blanks.
        {"-----BEGIN PRIVATE KEY-----\nMAA=\n-----END PRIVATE KEY-----\n" + begin + " \nMAA=\n" +
             end + "\n" + begin + "\nMAMCAQU=\n" + end,
         {std::string("\x30\x00", 2), std::string("\x30\x03\x02\x01\x05", 5)},
         ""},
        {"", {}, "no certificate in it"},
        {begin + "\nMAA=\n", {}, "the certificate of line 1 has no end"},
        {begin + "\nMAA=\n" + begin + "\nMAA=\n" + end, {}, "the certificate of line 1 has no end"},
        {"\n" + begin + "\nMA!A\n" + end, {}, "the certificate of line 2 is damaged"},
        {begin + "\nAAAA\n" + end, {}, "the certificate of line 1 is damaged"},  // no SEQUENCE
        // A good block before a damaged one: the file is refused whole.
        {begin + "\nMAA=\n" + end + "\n" + begin + "\nMAMC\n" + end,
         {},
         "the certificate of line 4 is damaged"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const PemCertificates read = readPemCertificates(row.text);
        EXPECT_EQ(read.der, row.der);
        EXPECT_EQ(read.problem, row.problem);
    }
}

}  // namespace
}  // namespace plx
