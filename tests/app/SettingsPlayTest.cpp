// The settings screen as a player uses it: the privacy link and the feedback mail where no
// browser or mail program opens.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PlayerFixture.h"
#include "app/AboutView.h"
#include "localization/NOLTLocalization.h"

namespace {

const std::string kSettings = "/Popups/Settings";
const std::string kWindow = kSettings + "/Window";
const std::string kAbout = "/Popups/About/Window";
const std::string kToast = "/Toast/Text";

std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

class SettingsPlayTest : public PlayerFixture {
protected:
    SettingsPlayTest() : PlayerFixture("kt-settings") {}

    void OpenAbout() {
        ASSERT_TRUE(Click("/BottomBar/Settings"));
        ASSERT_TRUE(Click(kWindow + "/About"));
    }
};

// Without a browser or a mail program the player still gets the address: on the clipboard
// when there is one, and in the toast either way.
TEST_F(SettingsPlayTest, AnAddressNothingCouldOpenIsShownAndCopied) {
    struct Case {
        const char* button;
        bool clipboardWorks;
        const char* textId;
        std::string address;
    };
    const std::vector<Case> cases = {
        {"Privacy", true, "nobrowsercopied", app::AboutView::kPrivacyUrl},
        {"Privacy", false, "nobrowser", app::AboutView::kPrivacyUrl},
        {"Feedback", true, "nomailcopied", app::AboutView::kFeedbackAddress},
        {"Feedback", false, "nomail", app::AboutView::kFeedbackAddress},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.clipboardWorks ? " with" : " without") +
                     " a clipboard");
        openUrl = [](std::string) { return false; };
        clipboard.reset();
        Launch();
        if (!c.clipboardWorks) {
            // The fixture's clipboard takes everything; this one refuses.
            clipboardRefuses = true;
        }
        OpenAbout();
        EXPECT_FALSE(Shown("/Toast"));
        ASSERT_TRUE(Click(kAbout + "/" + c.button));
        EXPECT_TRUE(Shown("/Toast"));
        EXPECT_EQ(TextAt(kToast), Text(c.textId) + "\n" + c.address);
        EXPECT_NE(Text(c.textId), c.textId);
        if (c.clipboardWorks) {
            EXPECT_EQ(clipboard, c.address);
        } else {
            EXPECT_EQ(clipboard, std::nullopt);
        }
        clipboardRefuses = false;
    }
}

// A browser that opens the page leaves the toast and the clipboard alone.
TEST_F(SettingsPlayTest, AnOpenedAddressShowsNoToast) {
    std::vector<std::string> opened;
    openUrl = [&opened](std::string url) {
        opened.push_back(std::move(url));
        return true;
    };
    Launch();
    OpenAbout();
    ASSERT_TRUE(Click(kAbout + "/Privacy"));
    ASSERT_TRUE(Click(kAbout + "/Feedback"));
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_FALSE(Shown("/Toast"));
    EXPECT_EQ(clipboard, std::nullopt);
}

}  // namespace
