#pragma once
// Debian's nginx running the server configuration the studio is given (deploy/nginx/), on a
// free loopback port with a prefix, temporary folders and a self-signed certificate of its
// own, as whoever runs the test. Only the site's port, certificate and folders are put in
// place of the deployed ones; everything else is the shipped file as it stands.

#include <filesystem>
#include <memory>
#include <string>

#include "ProgramRun.h"

class NginxServer {
public:
    static constexpr const char* kBinary = "/usr/sbin/nginx";

    // Whether nginx is installed at all (scripts/setup installs it).
    static bool Installed();

    // `folder` holds everything: configuration, logs, certificate, the studio's folder.
    explicit NginxServer(std::filesystem::path folder);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // False, with Problem() saying why, when it does not come up.
    bool Start();
    void Stop();
    const std::string& Problem() const { return problem_; }

    // e.g. "https://127.0.0.1:41234"
    std::string Origin() const;
    // The studio's folder: one folder per channel, and default/.
    std::filesystem::path ConfigFolder() const { return folder_ / "config"; }
    void Serve(const std::string& channel, const std::string& file, const std::string& text) const;
    // The certificate the server shows, to be trusted by the game.
    std::filesystem::path Certificate() const { return folder_ / "cert.pem"; }
    std::string AccessLog() const;

private:
    bool MakeCertificate();
    bool WriteConfiguration(int port);
    bool StartOn(int port);

    std::filesystem::path folder_;
    int port_ = 0;
    std::unique_ptr<ProgramRun> run_;
    std::string problem_;
};
