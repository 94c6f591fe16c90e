// The save line: what it carries comes back unchanged, and a line that was cut, mistyped,
// made by a newer game or is no save at all is refused before anything of it is read.

#include <gtest/gtest.h>

#include <string>

#include "engine/TimeText.h"
#include "state/DatabaseJson.h"
#include "state/SaveTransfer.h"

namespace {

using state::SaveTransfer;

economy::Configuration SmallConfiguration() {
    economy::Configuration configuration;
    configuration.general.startCash = 50;
    configuration.general.startDiamond = 5;
    return configuration;
}

class SaveTransferTest : public ::testing::Test {
protected:
    SaveTransferTest()
        : configuration(SmallConfiguration()),
          fresh(state::NewDatabase(configuration,
                                   engine::TimeText::Parse("2026-03-02 10:00:00").value())) {}

    // Declared before fresh because the constructor builds fresh from it, and members are
    // initialised in declaration order.
    economy::Configuration configuration;
    state::Database fresh;
};

// Lengths 0 to 4 cover each remainder of a division by 3, which decides the padding. The last text
// passes its length of 4, as it begins with a zero byte that would otherwise end it at once.
TEST_F(SaveTransferTest, BinaryTextSurvivesBase64AtEveryPadding) {
    for (const std::string& text : {std::string(), std::string("a"), std::string("ab"),
                                    std::string("abc"), std::string("\0\xff\x80z", 4)}) {
        EXPECT_EQ(SaveTransfer::FromBase64(SaveTransfer::Base64(text)), text);
    }
    EXPECT_EQ(SaveTransfer::Base64("Man"), "TWFu");
    EXPECT_EQ(SaveTransfer::Base64("Ma"), "TWE=");
    // In turn: a length that is no multiple of 4, padding before a letter, three padding signs, a
    // character outside the alphabet, and padding at the front.
    for (const char* bad : {"TWE", "TW=u", "T===", "TW!u", "=TWE"}) {
        EXPECT_FALSE(SaveTransfer::FromBase64(bad)) << bad;
    }
}

TEST_F(SaveTransferTest, ChecksumIsTheZipOne) {
    // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ(SaveTransfer::Checksum("123456789"), 0xCBF43926u);
}

TEST_F(SaveTransferTest, ALineBringsTheSameSaveBack) {
    state::Database save = fresh;
    save.cash = 1234.5678901234567;
    save.diamond = 77;
    save.tutorialCompleted = {1, 2, 3};
    const std::string text = state::DatabaseJson::ToText(save);
    const std::string line = SaveTransfer::Export(text);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(line.rfind("KTSAVE-1-", 0), 0u);

    // The added spaces and line end must be ignored, as a pasted line often carries them.
    const SaveTransfer::Imported imported =
        SaveTransfer::Import("  " + line + "\r\n", configuration, fresh);
    ASSERT_TRUE(imported.read.value) << imported.read.error;
    EXPECT_EQ(state::DatabaseJson::ToText(*imported.read.value), text);
    EXPECT_TRUE(imported.mends.empty());
}

// Export computes the checksum over the text with -5 in it, so the line itself is sound. The value
// is then raised to 0 and reported in mends rather than refused.
TEST_F(SaveTransferTest, ASaveWithOddValuesIsMendedAsALoadWould) {
    state::Database save = fresh;
    save.cash = -5;
    const SaveTransfer::Imported imported = SaveTransfer::Import(
        SaveTransfer::Export(state::DatabaseJson::ToText(save)), configuration, fresh);
    ASSERT_TRUE(imported.read.value) << imported.read.error;
    EXPECT_EQ(imported.read.value->cash, 0.0);
    EXPECT_FALSE(imported.mends.empty());
}

TEST_F(SaveTransferTest, DamagedLinesAreRefusedWithTheirMessage) {
    const std::string line = SaveTransfer::Export(state::DatabaseJson::ToText(fresh));
    std::string flipped = line;
    // The replacement differs whatever stood there: an A becomes B, anything else becomes A.
    flipped[line.size() / 2] = flipped[line.size() / 2] == 'A' ? 'B' : 'A';
    // Valid JSON that gets a matching checksum from Export, so only reading it as a save can
    // refuse it.
    const std::string notASave = "{\"cash\":1}";
    // For the newer game, substr(8) drops the eight characters of "KTSAVE-1" and keeps the rest,
    // so just the version differs and the message must be the newer one, not the damaged one.
    struct Case {
        std::string name;
        std::string line;
        const char* message;
    } cases[] = {
        {"empty", "", SaveTransfer::kDamagedMessage},
        {"other text", "hello there", SaveTransfer::kDamagedMessage},
        {"cut short", line.substr(0, line.size() - 7), SaveTransfer::kDamagedMessage},
        {"one letter changed", flipped, SaveTransfer::kDamagedMessage},
        {"no version", "KTSAVE--00000000-", SaveTransfer::kDamagedMessage},
        {"newer game", "KTSAVE-2" + line.substr(8), SaveTransfer::kNewerMessage},
        {"right checksum, not a save", SaveTransfer::Export(notASave),
         SaveTransfer::kDamagedMessage},
    };
    for (const Case& test : cases) {
        const SaveTransfer::Imported imported =
            SaveTransfer::Import(test.line, configuration, fresh);
        EXPECT_FALSE(imported.read.value) << test.name;
        EXPECT_FALSE(imported.read.error.empty()) << test.name;
        EXPECT_EQ(imported.messageId, test.message) << test.name;
    }
}

}  // namespace
