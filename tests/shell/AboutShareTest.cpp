// The about panel and the share button as the player uses them, with what reaches the host.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "advertisement/NOLTManager.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "localization/NOLTLocalization.h"
#include "services/HostBridge.h"
#include "services/NOLTTestContext.h"
#include "services/RecordingHost.h"
#include "shell/NoltAbout.h"
#include "shell/NoltShare.h"

namespace {

using engine::Node;
using Nolt::HostArgument;
using Nolt::NoltAbout;
using Nolt::NoltShare;
using Nolt::RecordingHost;
using testing::ElementsAre;
using testing::IsEmpty;

const std::string kHostClass = "com.pelvane.tosker.PLVInterfManager";
const HostArgument kNullText = HostArgument(std::optional<std::string>());

std::string Shipped(const std::string& file) {
    std::ifstream in(std::string(KT_DEFAULT_CONTENT_DIR) + "/localizations/" + file,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A panel wired the way the scene builds it: buttons with a caption label inside, a share
// button carrying its NoltShare, the game's string tables and a host that records.
class AboutShareTest : public testing::Test {
protected:
    AboutShareTest() {
        for (const char* file : {"noltstring.txt", "string.txt"}) {
            test_.Content(std::string("localizations/") + file, Shipped(file));
        }
        test_.context.host = &host_;

        Node& panel = scene.Root().AddChild("About");
        about = &panel.AddComponent<NoltAbout>();
        about->appNameText = &panel.AddChild("Name").AddComponent<engine::Label>();
        about->appVersionText = &panel.AddChild("Version").AddComponent<engine::Label>();
        about->privacyButton = &ButtonWithCaption(panel, "Privacy");
        about->feedbackButton = &ButtonWithCaption(panel, "Feedback");
        about->closeButton = &panel.AddChild("Close").AddComponent<engine::Button>();
        about->shareButton = &ButtonWithCaption(panel, "Share");
        share = &about->shareButton->GetNode().AddComponent<NoltShare>();
        about->appVersion = "1.2.3";
        about->feedbackAddress = "feedback@kitchentower.example";
        about->openUrl = [this](std::string url) {
            opened.push_back(url);
            return browserWorks;
        };
    }

    static engine::Button& ButtonWithCaption(Node& parent, const std::string& name) {
        Node& node = parent.AddChild(name);
        node.AddChild("Caption").AddComponent<engine::Label>();
        return node.AddComponent<engine::Button>();
    }

    void Start() {
        about->Start();
        share->Start();
    }

    std::string Caption(engine::Button* button) {
        return button->GetNode().Find("Caption")->GetComponent<engine::Label>()->Text();
    }
    bool ShareShown() { return about->shareButton->GetNode().IsShownInHierarchy(); }
    std::vector<RecordingHost::Call> Shares() const { return host_.CallsTo("shareString"); }
    static RecordingHost::Call ShareCall(const std::string& subject, const std::string& body) {
        return {kHostClass, "shareString", {HostArgument::Null(), subject, body}};
    }

    nolt_test::NOLTTestContext test_;
    RecordingHost host_;
    engine::Scene scene;
    engine::RunContext run_{scene};
    NoltAbout* about = nullptr;
    NoltShare* share = nullptr;
    std::vector<std::string> opened;
    bool browserWorks = true;
};

struct LanguageCase {
    const char* code;
    std::string name;
    std::string privacy;
    std::string feedback;
};
void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.code;
}

class AboutLanguageTest : public AboutShareTest,
                          public testing::WithParamInterface<LanguageCase> {};

TEST_P(AboutLanguageTest, ThePanelNamesTheGameItsVersionAndItsButtons) {
    const LanguageCase& c = GetParam();
    ASSERT_TRUE(Nolt::NOLTLocalization::setLanguage(c.code));
    Start();
    EXPECT_EQ(about->appNameText->Text(), c.name);
    EXPECT_EQ(about->appVersionText->Text(), "1.2.3");
    EXPECT_EQ(Caption(about->privacyButton), c.privacy);
    EXPECT_EQ(Caption(about->feedbackButton), c.feedback);
}

INSTANTIATE_TEST_SUITE_P(Languages, AboutLanguageTest,
                         testing::Values(LanguageCase{"en", "Kitchen Tower", "Privacy Policy",
                                                      "Feedback"},
                                         LanguageCase{"zh", "厨房大厦", "隐私政策", "意见反馈"}));

// Without any parameters the privacy button does nothing and the share button shares
// absent texts (empty ones: the host takes them the same).
TEST_F(AboutShareTest, WithoutParametersPrivacyDoesNothingAndShareSendsEmptyTexts) {
    Start();
    EXPECT_TRUE(about->privacyButton->Click());
    EXPECT_THAT(opened, IsEmpty());
    EXPECT_TRUE(ShareShown());
    EXPECT_TRUE(about->shareButton->Click());
    EXPECT_THAT(Shares(), ElementsAre(ShareCall("", "")));
}

struct ParamCase {
    const char* name;
    std::optional<std::string> subject;
    std::optional<std::string> body;
    std::optional<std::string> privacy;
    bool shareShown;
    std::vector<std::string> opened;
};
void PrintTo(const ParamCase& c, std::ostream* out) {
    *out << c.name;
}

class AboutParamTest : public AboutShareTest, public testing::WithParamInterface<ParamCase> {};

TEST_P(AboutParamTest, TheSubjectDecidesTheShareButtonAndAPrivacyAddressIsKept) {
    const ParamCase& c = GetParam();
    Start();
    about->setAboutParam(c.subject, c.body, c.privacy, std::string("https://forum.example"));
    EXPECT_EQ(ShareShown(), c.shareShown);
    EXPECT_EQ(about->m_bbs, "https://forum.example");
    about->privacyButton->Click();
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(about->shareButton->Click(), c.shareShown);
    if (c.shareShown) {
        EXPECT_THAT(Shares(), ElementsAre(ShareCall(*c.subject, c.body.value_or(""))));
    } else {
        EXPECT_THAT(Shares(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AboutParamTest,
    testing::Values(
        ParamCase{"everything",
                  "Kitchen Tower",
                  "Come and play",
                  "https://p.example",
                  true,
                  {"https://p.example"}},
        ParamCase{"no subject",
                  std::nullopt,
                  "Come and play",
                  "https://p.example",
                  false,
                  {"https://p.example"}},
        ParamCase{"subject without body", "Kitchen Tower", std::nullopt, std::nullopt, true, {}}));

TEST_F(AboutShareTest, AnAbsentPrivacyAddressKeepsTheOneStoredAndASubjectShowsShareAgain) {
    Start();
    about->setAboutParam(std::nullopt, std::nullopt, std::string("https://first.example"),
                         std::nullopt);
    about->setAboutParam(std::string("S"), std::string("B"), std::nullopt, std::nullopt);
    EXPECT_TRUE(ShareShown());
    about->onPrivacyClicked();
    EXPECT_THAT(opened, ElementsAre("https://first.example"));
}

TEST_F(AboutShareTest, ABrowserThatFailsIsLoggedOnce) {
    browserWorks = false;
    Start();
    about->setAboutParam(std::nullopt, std::nullopt, std::string("https://p.example"),
                         std::nullopt);
    about->onPrivacyClicked();
    EXPECT_THAT(test_.Lines(), ElementsAre(engine::Log::Line{
                                   engine::Log::Level::Warning,
                                   "NOLTMSG NoltAbout adver could not open https://p.example"}));
}

TEST_F(AboutShareTest, FeedbackAsksTheHostForAMailWithTheLocalizedSubjectAndNoBody) {
    Start();
    EXPECT_TRUE(about->feedbackButton->Click());
    EXPECT_THAT(
        host_.Calls(),
        ElementsAre(RecordingHost::Call{
            kHostClass,
            "mailString",
            {HostArgument::Null(), "feedback@kitchentower.example", "Feedback", kNullText}}));
}

TEST_F(AboutShareTest, CloseHidesThePanel) {
    Start();
    EXPECT_TRUE(about->closeButton->Click());
    EXPECT_FALSE(about->GetNode().IsShown());
    EXPECT_THAT(host_.Calls(), IsEmpty());
}

// What the game shares: its name and its invitation, from the string table.
TEST_F(AboutShareTest, TheGameSharesItsNameAndItsInvitation) {
    Start();
    share->setShareInfo(Nolt::NOLTLocalization::getString("appname"),
                        Nolt::NOLTLocalization::getString("sharebody"));
    share->onClick();
    EXPECT_THAT(Shares(),
                ElementsAre(ShareCall(
                    "Kitchen Tower",
                    "I'm running a restaurant tower in Kitchen Tower. Come and build yours!")));
}

}  // namespace
