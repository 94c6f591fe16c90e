// The check a studio runs before it serves a configuration: the game's own readers, and the
// first fault named.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempFolder.h"
#include "ToolRun.h"

namespace {

using testing::HasSubstr;

// The good framework configuration; the cases that break only the other file use it unchanged.
const std::string kGbConfig =
    R"({"appname":"Kitchen Tower","channel":"kt_desktop","uselocal":false})";
// The adjacent literals join into one JSON text. Its ad source, Unity, must also be named in
// vendorList, and the placement gethint_rv must be present, or the check refuses it.
const std::string kAdConfig =
    R"({"vendorList":[{"name":"Unity","appid":"4876213"}],"placeList":[)"
    R"({"name":"gethint_rv","type":"RewardVideo","launchTime":0,"show":true,)"
    R"("adList":[{"source":"Unity","adid":"rewardedVideo","loadSecond":0,"showTimes":0}]}]})";

class ConfigCheckToolTest : public testing::Test {
protected:
    // Writes both files anew, replacing those of the call before, so one test can run many cases.
    // Each unnamed stream closes at the end of its statement, before the tool starts, and the
    // quotes keep each path one argument.
    ToolRun Check(const std::string& gbcfg, const std::string& adcfg) {
        std::ofstream(folder_ / "gbcfg.json") << gbcfg;
        std::ofstream(folder_ / "adcfg.json") << adcfg;
        return ToolRun::Of("check-config --gbcfg '" + (folder_ / "gbcfg.json").string() +
                           "' --adcfg '" + (folder_ / "adcfg.json").string() + "'");
    }

    TempFolder folder_{"kt-check-config"};
};

TEST_F(ConfigCheckToolTest, TheShippedPairAndAGoodPairAreFitToServe) {
    const std::string content = KT_DEFAULT_CONTENT_DIR;
    const ToolRun shipped = ToolRun::Of("check-config --gbcfg " + content + "/gbcfg.json --adcfg " +
                                        content + "/adcfg.json");
    EXPECT_EQ(shipped.status, 0) << shipped.out;
    const ToolRun good = Check(kGbConfig, kAdConfig);
    EXPECT_EQ(good.status, 0) << good.out;
    EXPECT_THAT(good.out, HasSubstr("fit to serve"));
}

// The fault text has to appear somewhere in the output, along with status 2. Each text begins with
// the file's name, so blaming the wrong file fails as well.
TEST_F(ConfigCheckToolTest, TheFirstFaultIsNamedWithItsFile) {
    struct Case {
        std::string gbcfg;
        std::string adcfg;
        std::string fault;
    };
    // The first text breaks off after a colon, and only the file name is expected since the parser
    // words the rest. In the vendor case the list names Admob while the ad comes from Unity. Two
    // empty lists are well formed, yet still lack the required placement.
    const Case cases[] = {
        {"{\"channel\":", kAdConfig, "gbcfg.json: "},
        {R"({"appname":"x"})", kAdConfig, "gbcfg.json: the field \"channel\" is missing"},
        {R"({"channel":"kt","uselocal":"no"})", kAdConfig,
         "gbcfg.json: uselocal: expected true or false, found string"},
        {kGbConfig, "", "adcfg.json: parse error at line 1, column 1"},
        {kGbConfig, "[1,2]", "adcfg.json: expected an object, found array"},
        {kGbConfig, R"({"placeList":[]})", "adcfg.json: the field \"vendorList\" is missing"},
        {kGbConfig, R"({"vendorList":[]})", "adcfg.json: the field \"placeList\" is missing"},
        {kGbConfig,
         R"({"vendorList":[{"name":"Admob","appid":"a"}],"placeList":[{"name":"gethint_rv",)"
         R"("type":"RewardVideo","launchTime":0,"show":true,"adList":[{"source":"Unity",)"
         R"("adid":"v","loadSecond":0,"showTimes":0}]}]})",
         "adcfg.json: placeList[0].adList[0]: placement gethint_rv has an ad from Unity, which "
         "vendorList does not name"},
        {kGbConfig, R"({"vendorList":[],"placeList":[]})",
         "adcfg.json: placeList: has no gethint_rv"},
        // Both broken: the framework configuration comes first.
        {"{}", "[]", "gbcfg.json: the field \"channel\" is missing"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Check(c.gbcfg, c.adcfg);
        EXPECT_EQ(run.status, 2) << c.fault << "\n" << run.out;
        EXPECT_THAT(run.out, HasSubstr(c.fault));
    }
    // Neither path exists, and the message must name the framework configuration, the first of the
    // two to be checked.
    const ToolRun missing = ToolRun::Of(
        "check-config --gbcfg /nonexistent/gbcfg.json --adcfg "
        "/nonexistent/adcfg.json");
    EXPECT_EQ(missing.status, 2) << missing.out;
    EXPECT_THAT(missing.out, HasSubstr("cannot read /nonexistent/gbcfg.json"));
}

}  // namespace
