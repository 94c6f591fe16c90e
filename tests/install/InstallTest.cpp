// The game installed as a player installs it: this build put under a prefix of its own with
// `cmake --install`, run from there with no source tree to lean on, and its desktop entry,
// metadata and Debian package checked by Debian's own validators.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    // Stays -1 when the command could not be started, and is set to -1 when a signal ended it.
    // Neither can be mistaken for an exit code, which is never negative.
    int status = -1;
    std::string output;
};

// Runs a shell command line, stdout and stderr together.
Outcome Shell(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 4096> buffer{};
    // fgets returns at most a line or 4095 characters at a time, so longer lines are put together
    // from pieces. Reading to the end before pclose keeps the command from blocking on a full
    // pipe.
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        outcome.output += buffer.data();
    }
    const int status = pclose(pipe);
    // pclose gives a wait status and not the exit code: on Linux an exit with 2 arrives as 512,
    // which WEXITSTATUS turns back into 2.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Single quotes keep the shell from splitting at spaces or expanding a $. The path itself must not
// contain a single quote.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Installs once for the whole suite, since that is slow, and lets the tests share the tree. A test
// that changes an installed file must put it back.
class InstallTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new TempFolder("kt-install");
        const Outcome installed = Shell(std::string(KT_CMAKE_COMMAND) + " --install " +
                                        Quoted(KT_BUILD_DIR) + " --prefix " + Quoted(*prefix_));
        installed_ = installed.status == 0;
        if (!installed_) {
            // Reports the installer's output once; SetUp then stops each test without repeating
            // it.
            ADD_FAILURE() << installed.output;
        }
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(installed_); }

    static fs::path Prefix() { return prefix_->Path(); }
    // The installed game, with the content folder left to be found (not named for it).
    static Outcome Game(const std::string& arguments) {
        // Removing the variable keeps a developer's own setting from leading the game back to the
        // source tree. SDL's dummy audio driver lets it run on a machine with no sound device.
        return Shell("env -u KT_CONTENT_DIR SDL_AUDIODRIVER=dummy " +
                     Quoted(Prefix() / "bin" / "kitchen-tower") + " " + arguments);
    }

    static inline TempFolder* prefix_ = nullptr;
    static inline bool installed_ = false;
};

TEST_F(InstallTest, EverythingAPlayerAndTheDesktopNeedIsUnderThePrefix) {
    const fs::path share = Prefix() / "share";
    for (const fs::path& file : {
             // KT_APP_ID is a string literal that the compiler joins to the suffix after it,
             // before the path's / operator is applied.
             Prefix() / "bin" / "kitchen-tower",
             Prefix() / "bin" / "kitchen-tower-tool",
             share / "kitchen-tower" / "balance.json",
             share / "kitchen-tower" / "art" / "ui" / "app_icon.svg",
             share / "applications" / KT_APP_ID ".desktop",
             share / "metainfo" / KT_APP_ID ".metainfo.xml",
             share / "icons" / "hicolor" / "scalable" / "apps" / KT_APP_ID ".svg",
             share / "icons" / "hicolor" / "48x48" / "apps" / KT_APP_ID ".png",
             share / "icons" / "hicolor" / "256x256" / "apps" / KT_APP_ID ".png",
             share / "man" / "man6" / "kitchen-tower.6.gz",
             share / "man" / "man1" / "kitchen-tower-tool.1.gz",
         }) {
        // Not fatal, so one run lists every file that is missing. A folder of the same name does
        // not pass.
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    // A PNG of the size its folder says.
    const Outcome identify =
        Shell("file " + Quoted(share / "icons/hicolor/64x64/apps" / (KT_APP_ID ".png")));
    EXPECT_NE(identify.output.find("64 x 64"), std::string::npos) << identify.output;
}

TEST_F(InstallTest, TheInstalledGameRunsHeadlessOnTheContentBesideIt) {
    TempFolder data("kt-install-data");
    const Outcome played = Game("--headless --frames 30 --data-dir " + Quoted(data));
    EXPECT_EQ(played.status, 0) << played.output;
    // The file shows that the game got as far as writing its data, and that it wrote to the folder
    // it was given.
    EXPECT_TRUE(fs::exists(data.Path() / "preferences.db"));

    // The content it reads is the installed one: broken there, the game refuses to start.
    const fs::path balance = Prefix() / "share" / "kitchen-tower" / "balance.json";
    const fs::path kept = balance.string() + ".kept";
    fs::copy_file(balance, kept);
    // The temporary stream is closed at the end of this statement, so the broken content is on
    // disk before the game starts.
    std::ofstream(balance, std::ios::trunc) << "{}";
    TempFolder other("kt-install-data");
    const Outcome broken = Game("--headless --frames 1 --data-dir " + Quoted(other));
    // Puts the good file back over the broken one before anything is checked, because the other
    // tests use the same tree.
    fs::rename(kept, balance);
    // Exactly 2 and not just any failure: a crash by signal would give -1.
    EXPECT_EQ(broken.status, 2) << broken.output;
}

TEST_F(InstallTest, TheDesktopEntryAndTheMetadataPassTheirValidators) {
    const fs::path share = Prefix() / "share";
    const Outcome entry =
        Shell("desktop-file-validate " + Quoted(share / "applications" / KT_APP_ID ".desktop"));
    EXPECT_EQ(entry.status, 0) << entry.output;
    EXPECT_EQ(entry.output, "") << "not even a hint";
    // --no-net leaves out the checks that need a network, so the result does not depend on one.
    const Outcome metadata = Shell("appstreamcli validate --no-net " +
                                   Quoted(share / "metainfo" / KT_APP_ID ".metainfo.xml"));
    EXPECT_EQ(metadata.status, 0) << metadata.output;
}

TEST_F(InstallTest, TheDebianPackageDependsOnTheLibrariesAndPassesLintian) {
    TempFolder out("kt-install-deb");
    // cpack reads its configuration from the build folder, hence the cd. -B sends the package to
    // the temporary folder, so an older one in the build folder can't be picked up by mistake.
    const Outcome packed = Shell("cd " + Quoted(KT_BUILD_DIR) + " && " + KT_CPACK_COMMAND +
                                 " -G DEB -B " + Quoted(out));
    ASSERT_EQ(packed.status, 0) << packed.output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out.Path())) {
        // cpack leaves working files next to the package, so it is found by its extension.
        if (entry.path().extension() == ".deb") {
            deb = entry.path();
        }
    }
    // Fatal, since the commands below need a package to look at.
    ASSERT_FALSE(deb.empty()) << packed.output;
    const Outcome depends = Shell("dpkg-deb --field " + Quoted(deb) + " Depends");
    // Found as parts of the Depends field, so version limits don't matter, and a name with a
    // suffix such as libcurl4t64 matches too.
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0",
                                "librsvg2-2", "libsqlite3-0", "libcurl4", "fonts-dejavu-core"}) {
        EXPECT_NE(depends.output.find(library), std::string::npos)
            << library << " in " << depends.output;
    }
    // Only errors make lintian fail here; warnings are printed but leave the status at 0.
    const Outcome lint = Shell("lintian --fail-on error " + Quoted(deb));
    EXPECT_EQ(lint.status, 0) << lint.output;
}

}  // namespace
