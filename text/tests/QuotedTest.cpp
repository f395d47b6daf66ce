// Quoting untrusted text for a message: escapes, the cut after 60 characters, UTF-8 kept.
#include "text/Quoted.h"

#include <gtest/gtest.h>

namespace {

TEST(QuotedTest, EscapesWhatATerminalOrAMessageBoxWouldActOn)
{
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"300", "300"},
        {"", ""},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"nul\0cut"s, "nul\\x00cut"},
        {"tab\tline\nreturn\r", "tab\\tline\\nreturn\\r"},
        {"del\x7f", "del\\x7f"},
        {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},                 // C1 control CSI, as UTF-8
        {"Gr\xc3\xb6\xc3\x9f" "e \xc2\xb5s \xe2\x80\xa6", "Gr\xc3\xb6\xc3\x9f" "e \xc2\xb5s \xe2\x80\xa6"},
        {"latin1 \xf6 and \x9b", "latin1 \\xf6 and \\x9b"},   // bytes that are no UTF-8
        {"cut \xe2\x80", "cut \\xe2\\x80"},                    // a character cut off
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text::printable(c.text), c.shown) << c.shown;
    EXPECT_EQ(text::quoted("a\nb"), "'a\\nb'");
    EXPECT_EQ(text::quoted("COM0", '"'), "\"COM0\"");
    EXPECT_EQ(text::quoted(std::string(100, 'p'), '\'', text::kWhole), "'" + std::string(100, 'p') + "'");
}

TEST(QuotedTest, ShowsAtMostSixtyCharactersOfALongText)
{
    const std::string sixty(60, 'x');
    EXPECT_EQ(text::printable(sixty), sixty);
    EXPECT_EQ(text::printable(sixty + "y"), sixty + "…");
    EXPECT_EQ(text::quoted(std::string(1'000'000, 'z')), "'" + std::string(60, 'z') + "…'");
    // Characters are counted, not bytes: 61 umlauts are cut after the sixtieth.
    std::string umlauts;
    for (int i = 0; i < 61; ++i)
        umlauts += "\xc3\xa4";
    EXPECT_EQ(text::printable(umlauts), umlauts.substr(0, 120) + "…");
    // An escape counts as the one character it stands for.
    EXPECT_EQ(text::printable(std::string(61, '\x01')).size(), 60 * 4 + std::string("…").size());
}

} // namespace
