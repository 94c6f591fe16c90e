#pragma once
// Runs the designer's tool as a child process with the given arguments and keeps what it
// printed (stderr folded into the output) and its exit status, for the tool's tests.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

struct ToolRun {
    int status = -1;
    std::string out;

    // In `folder` when one is given.
    static ToolRun Of(const std::string& arguments, const std::filesystem::path& folder = {}) {
        ToolRun run;
        const std::string where = folder.empty() ? "" : "cd '" + folder.string() + "' && ";
        const std::string command = where + std::string(KT_TOOL_PATH) + " " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            return run;
        }
        char buffer[4096];
        size_t read = 0;
        while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            run.out.append(buffer, read);
        }
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }
};
