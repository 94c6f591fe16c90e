// kitchen-tower: the game, in a window or headless.

#include <SDL.h>
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/ScenePaths.h"
#include "app/desktop/WindowFrontEnd.h"
#include "engine/InputRouter.h"
#include "engine/Log.h"
#include "engine/OffsetClock.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/SystemClock.h"
#include "engine/desktop/MixerAudio.h"
#include "localization/NOLTLocalization.h"
#include "services/NOLTContext.h"

namespace {

// SDL hands links to xdg-open in a process of its own and reports success whether or not
// that program exists, so a desktop without one would swallow every link in silence.
bool HasLinkHandler() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((folder + "/xdg-open").c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

constexpr int kScenarioFailed = 1;
constexpr int kCannotStart = 2;
constexpr int kFolderInUse = 3;
constexpr int kNotSaved = 4;
constexpr double kHeadlessFrame = 1.0 / 60.0;

// Set by SIGTERM and SIGINT; the loop quits with a save at the next frame.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int) {
    // Setting a sig_atomic_t flag is about all a signal handler may do; saving and quitting happen
    // in the frame function, outside the handler.
    stopSignal = 1;
}

// The very first thing the program does, so that a stop asked for while it starts ends it
// cleanly instead of killing it. A stop that came before the program ran, held back by
// whoever started it, arrives here too.
void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

// Tells the player in a window why the game does not open, in the language it would have
// spoken; the log and stderr say it too.
void ShowFolderInUse(const engine::Paths& paths, const std::string& language) {
    Nolt::NOLTContext strings(paths, nullptr);
    engine::RunContext run{strings, strings.localization};
    if (!language.empty()) {
        Nolt::NOLTLocalization::setLanguage(language);
    }
    const std::string text =
        Nolt::NOLTLocalization::getString("folderinuse") + "\n\n" + paths.DataDir().string();
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR,
                                 Nolt::NOLTLocalization::getString("showapptitle").c_str(),
                                 text.c_str(), nullptr) != 0) {
        engine::Log::Current().Info(std::string("No message box here: ") + SDL_GetError());
    }
}

struct CommandLine {
    std::string dataDir;
    std::string language;
    bool headless = false;
    std::optional<uint64_t> frames;
    std::string script;
    bool listPaths = false;
    bool watch = false;
    double autosave = 30.0;
    std::string screenshot;
    std::optional<std::string> configServer;
    std::optional<std::string> timeService;
    std::string exportSave;
    std::string importSave;
};

// --export-save and --import-save: the save of the data folder to a file as one line, or a
// line from a file in place of the save. The game starts headless on the folder to do it, so
// the save is read, checked and written exactly as when playing.
int TransferSave(app::GameSession& session, const CommandLine& line) {
    state::DataManager& data = session.Game().Data();
    int status = 0;
    if (!line.exportSave.empty()) {
        std::ofstream file(line.exportSave, std::ios::binary | std::ios::trunc);
        file << data.ExportLine() << '\n';
        file.close();
        if (!file) {
            std::cerr << "kitchen-tower: the save could not be written to " << line.exportSave
                      << '\n';
            status = kCannotStart;
        }
    } else {
        std::ifstream file(line.importSave, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        const state::DataManager::ImportReport report = data.Import(text.str());
        if (!report.stored) {
            std::cerr << "kitchen-tower: " << Nolt::NOLTLocalization::getString(report.messageId)
                      << " (" << report.problem << ")\n";
            status = kScenarioFailed;
        }
    }
    session.Game().Quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    InstallStopSignals();
    CLI::App cli{"Kitchen Tower, an idle restaurant tycoon"};
    CommandLine line;
    cli.add_option("--data-dir", line.dataDir, "folder for the save, settings and log");
    cli.add_option("--lang", line.language, "language of the texts")
        ->check(CLI::IsMember({"en", "zh"}));
    cli.add_flag("--headless", line.headless, "run the same game without a window");
    cli.add_option("--frames", line.frames, "run this many frames, then quit with a save");
    cli.add_option("--script", line.script, "play a scenario file")->check(CLI::ExistingFile);
    cli.add_flag("--list-paths", line.listPaths,
                 "print every clickable and readable path of the first screen, then quit");
    cli.add_flag("--watch", line.watch,
                 "show changes to the screen files in content/screens while the game runs");
    cli.add_option("--autosave", line.autosave, "seconds of play between autosaves")
        ->check(CLI::PositiveNumber);
    cli.add_option("--config-server", line.configServer,
                   "origin of the configuration server, e.g. https://config.example.org");
    cli.add_option("--time-service", line.timeService, "origin of the time service");
    cli.add_option("--screenshot", line.screenshot,
                   "write the last frame to this BMP file before quitting (window only)");
    auto* exportOption =
        cli.add_option("--export-save", line.exportSave,
                       "write the save as one line of text to this file, then quit");
    cli.add_option("--import-save", line.importSave,
                   "put the save line of this file in place of the save, then quit")
        ->check(CLI::ExistingFile)
        ->excludes(exportOption);
    CLI11_PARSE(cli, argc, argv);
    const bool transfer = !line.exportSave.empty() || !line.importSave.empty();
    line.headless = line.headless || transfer;
    // Stopped before anything started: nothing to save, and nothing is touched.
    if (stopSignal) {
        return 0;
    }

    engine::Log log;
    engine::RunContext run{log};
    app::GameOptions options;
    if (!line.dataDir.empty()) {
        options.paths.SetDataDir(std::filesystem::absolute(line.dataDir));
    }
    options.language = line.language;
    options.autosaveSeconds = line.autosave;
    options.servers = {line.configServer, line.timeService};
    // A player's window opens on the loading screen; runs driven by frames or scripts don't.
    if (!line.headless && !line.frames && line.script.empty() && !line.listPaths) {
        options.loadingSeconds = 2.0f;
    }
    options.headlessAds = line.headless;
    options.watchScreens = line.watch;
    if (!line.headless) {
        options.setClipboard = [](std::string text) {
            return SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) == 0;
        };
        options.openUrl = [](std::string url) {
            return HasLinkHandler() && SDL_OpenURL(url.c_str()) == 0;
        };
        options.getClipboard = []() -> std::optional<std::string> {
            if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) {
                return std::nullopt;
            }
            char* text = SDL_GetClipboardText();
            std::string copy = text ? text : "";
            SDL_free(text);
            return copy;
        };
    }
    if (const auto logFile = options.paths.DataFile("kitchen-tower.log")) {
        log.AddFile(*logFile);
    }

    engine::SystemClock systemClock;
    engine::OffsetClock clock(systemClock);
    std::unique_ptr<engine::AudioOutput> audio;
    engine::desktop::MixerAudio* mixer = nullptr;
    if (line.headless) {
        audio = std::make_unique<engine::RecordingAudio>();
    } else {
        auto opened = std::make_unique<engine::desktop::MixerAudio>();
        mixer = opened.get();
        audio = std::move(opened);
    }
    // At a quit the sound stops at once and its device closes while the game saves.
    const auto silence = [&mixer] {
        if (mixer) {
            mixer->BeginClose();
        }
    };

    // Stopped before the save was loaded: it is left as it is.
    if (stopSignal) {
        return 0;
    }
    auto sessionOwner = std::make_unique<app::GameSession>(options, clock, *audio);
    app::GameSession& session = *sessionOwner;
    // A player's window opens while the game is being made, both being slow to start (the
    // GL's start most); it shows once the game is there.
    std::unique_ptr<app::WindowFrontEnd> window;
    bool launched = false;
    if (line.headless) {
        launched = session.Launch();
    } else {
        std::future<bool> launching;
        try {
            launching = std::async(std::launch::async, [&session] { return session.Launch(); });
        } catch (const std::system_error&) {
            launching = std::async(std::launch::deferred, [&session] { return session.Launch(); });
        }
        window = app::WindowFrontEnd::Open(options.paths.ContentDir(), "",
                                           options.paths.DataFile("window.json"), false);
        launched = launching.get();
    }
    if (!launched) {
        window.reset();
        std::cerr << "kitchen-tower: " << session.Error() << '\n';
        if (!session.FolderInUse()) {
            return kCannotStart;
        }
        if (!line.headless) {
            ShowFolderInUse(options.paths, line.language);
        }
        return kFolderInUse;
    }

    if (transfer) {
        const int status = stopSignal ? 0 : TransferSave(session, line);
        sessionOwner.reset();
        SDL_Quit();
        return status;
    }

    if (stopSignal) {
        // Stopped while the game was being made: it quits before its window shows, with a save
        // once the game has started (a player's game is still loading here and writes none).
        window.reset();
    } else if (!line.headless) {
        if (!window) {
            std::cerr << "kitchen-tower: no window can be opened here; try --headless\n";
            session.Game().Quit();
            return kCannotStart;
        }
        window->Show(Nolt::NOLTLocalization::getString("showapptitle"));
        window->OnQuitAsked(silence);
    } else {
        session.Game().Loop().Time().SetFixedStep(kHeadlessFrame);
    }

    int status = 0;
    auto frame = [&] {
        if (!session.Running()) {
            return;
        }
        if (stopSignal) {
            silence();
            session.Game().Quit();
            return;
        }
        if (window) {
            window->Frame(session.Game());
        } else {
            session.Game().Step(kHeadlessFrame);
        }
        // A pasted save plays from a fresh start on it.
        if (session.Game().RestartRequested()) {
            const std::string error = session.Restart();
            if (!error.empty()) {
                std::cerr << "kitchen-tower: " << error << '\n';
                status = kCannotStart;
            } else if (!window) {
                session.Game().Loop().Time().SetFixedStep(kHeadlessFrame);
            }
        }
    };

    if (stopSignal) {
        session.Game().Quit();
    } else if (line.listPaths) {
        frame();
        std::cout << app::ScenePaths::Format(app::ScenePaths::List(session.Game().Scene()));
    } else if (!line.script.empty()) {
        const app::ScenarioScript::Parsed parsed = app::ScenarioScript::Read(line.script);
        if (!parsed.Ok()) {
            std::cerr << "kitchen-tower: " << line.script << ": " << parsed.error << '\n';
            session.Game().Quit();
            return kScenarioFailed;
        }
        app::ScenarioRunner runner({
            .game = [&]() -> app::GameScene& { return session.Game(); },
            .restart =
                [&] {
                    std::string error = session.Restart();
                    if (error.empty() && !window) {
                        session.Game().Loop().Time().SetFixedStep(kHeadlessFrame);
                    }
                    return error;
                },
            .frame = frame,
            .moveClock =
                [&](double seconds) { clock.Advance(std::chrono::duration<double>(seconds)); },
            .tap =
                [&](engine::Vec2 point) {
                    if (window) {
                        window->Tap(point);
                        return;
                    }
                    engine::InputRouter router(session.Game().Scene().Root());
                    router.Handle(engine::PointerEvent::Down(point));
                    router.Handle(engine::PointerEvent::Up(point));
                },
        });
        const app::ScenarioRunner::RunResult result = runner.Run(parsed.steps);
        if (!result.ok) {
            std::cerr << "kitchen-tower: " << line.script << ": " << result.message << '\n';
            status = kScenarioFailed;
        }
    } else {
        for (uint64_t done = 0; session.Running() && !session.Game().QuitRequested(); ++done) {
            if (line.frames && done >= *line.frames) {
                break;
            }
            frame();
        }
    }
    if (window && !line.screenshot.empty() && session.Running() &&
        !session.Game().QuitRequested()) {
        window->RequestScreenshot(line.screenshot);
        window->Frame(session.Game());
        if (!window->ScreenshotWritten()) {
            status = kCannotStart;
        }
    }
    if (session.Running() && !session.Game().Error().empty()) {
        std::cerr << "kitchen-tower: " << session.Game().Error() << '\n';
        status = kCannotStart;
    }
    if (session.Running()) {
        silence();
        session.Game().Quit();
    }
    if (session.QuitSaveFailed()) {
        std::cerr << "kitchen-tower: the game could not be saved at quit; see the log\n";
        status = status != 0 ? status : kNotSaved;
    }
    // The game goes first, then the window and the sound device, then SDL.
    sessionOwner.reset();
    window.reset();
    audio.reset();
    SDL_Quit();
    return status;
}
