// The simulated controller with --negotiate, as a plain TCP client meets it:
// it opens with a standard Telnet server's offers and asks for the terminal
// type only once every offer has its answer.

#include <gtest/gtest.h>

#include <string>

#include "support/SimProcess.h"

namespace vosta::test {
namespace {

using namespace std::string_literals;

TEST(ControllerSimNegotiation, OffersFirstThenTheTerminalTypeRequestThenTheBanner) {
    SimProcess sim(SimBinary(), {"--negotiate"});
    LoopbackClient client(sim.Port());
    // WILL AUTHENTICATION, WILL ENCRYPT, DO TERMINAL-TYPE, DO TSPEED,
    // DO XDISPLOC, DO NEW-ENVIRON, DO OLD-ENVIRON.
    EXPECT_EQ(Escaped(client.ReadExactly(21)),
              Escaped("\xff\xfb\x25\xff\xfb\x26\xff\xfd\x18\xff\xfd\x20\xff\xfd\x23\xff\xfd\x27\xff\xfd\x24"s));

    // The answers in another order, the terminal-type offer last; a console
    // byte among them is no answer.
    client.Send(
        "\xff\xfc\x24\xff\xfc\x20\xff\xfe\x25"
        "x"
        "\xff\xfc\x27\xff\xfe\x26\xff\xfc\x23\xff\xfb\x18"s);
    EXPECT_EQ(Escaped(client.ReadExactly(6)), Escaped("\xff\xfa\x18\x01\xff\xf0"s));
    client.Send("\xff\xfa\x18\x00VT100\xff\xf0"s);
    const std::string banner = client.ReadUntil(">");
    EXPECT_EQ(banner.rfind("\r\nSimulated robot controller", 0), 0u) << Escaped(banner);

    const std::string log = sim.Log();
    const size_t lastAnswer = log.find("answer WILL 24");
    ASSERT_NE(lastAnswer, std::string::npos) << log;
    EXPECT_GT(log.find("every offer answered"), lastAnswer) << log;
    EXPECT_NE(log.find("terminal type VT100"), std::string::npos) << log;
}

}  // namespace
}  // namespace vosta::test
