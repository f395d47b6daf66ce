// Untrusted text as a JSON string: what a JSON reader would refuse or a terminal act on.
#include "text/Json.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonTest, EscapesControlsAndReplacesBytesThatAreNoUtf8)
{
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"/dev/ttyUSB0", "\"/dev/ttyUSB0\""},
        {"", "\"\""},
        {"Uno \"R3\"\\", "\"Uno \\\"R3\\\"\\\\\""},
        {"esc\x1b[2J bel\a nl\n nul\0"s, "\"esc\\u001b[2J bel\\u0007 nl\\u000a nul\\u0000\""},
        {"del\x7f", "\"del\\u007f\""},
        {"csi\xc2\x9b" "31m \xc2\x80", "\"csi\\u009b31m \\u0080\""},   // C1 controls as UTF-8
        {"Gr\xc3\xb6\xc3\x9f" "e \xc2\xa0\xe2\x80\xa6", "\"Gr\xc3\xb6\xc3\x9f" "e \xc2\xa0\xe2\x80\xa6\""},
        {"latin1 caf\xe9, lone \x9b", "\"latin1 caf\\ufffd, lone \\ufffd\""},
        {"cut \xe2\x80", "\"cut \\ufffd\\ufffd\""},
        {"overlong \xc0\xaf", "\"overlong \\ufffd\\ufffd\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::jsonString(c.text), c.json) << c.json;
}

} // namespace
