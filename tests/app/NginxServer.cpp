/*
 * Runs a private nginx on loopback for tests, using the shipped site file with a handful of
 * directives swapped for local ones. Start checks for the njs module, prepares folders and a
 * certificate, then tries ports until one run of nginx accepts a connection. Each try rewrites the
 * configuration for its port, launches the program and polls it. Failures leave their reason in
 * problem_, while success sets port_, which Origin turns into the address. Stop, also called by
 * the destructor, ends the process.
 */
#include "NginxServer.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// With a content folder of /x/content this gives /x/deploy/nginx. A trailing slash would change
// that, since parent_path would then strip only the slash.
const fs::path kDeployFolder = fs::path(KT_DEFAULT_CONTENT_DIR).parent_path() / "deploy" / "nginx";
constexpr const char* kJsModule = "/usr/lib/nginx/modules/ngx_http_js_module.so";

// A file that can't be opened yields an empty string, not an error. For the site file that makes
// the first ReplaceOnce in WriteConfiguration fail.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A port nothing listens on right now; nginx may still lose it to another program.
int FreePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    // The port is still zero here, so bind lets the kernel choose one and getsockname reads it
    // back. The socket never listens and is closed before returning, which leaves the number free
    // for nginx to bind. Any failure returns 0, which StartOn rejects.
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (probe >= 0) {
        ::close(probe);
    }
    return port;
}

// Tests only that a TCP connection opens; no TLS handshake or request follows.
bool Accepts(int port) {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected =
        probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (probe >= 0) {
        ::close(probe);
    }
    return connected;
}

// Replaces the one `from` in `text`; false when the shipped file no longer has it.
bool ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    // The second search rejects a text that occurs twice, so an ambiguous edit fails and leaves
    // `text` untouched.
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) {
        return false;
    }
    text.replace(at, from.size(), to);
    return true;
}

}  // namespace

bool NginxServer::Installed() {
    return ::access(kBinary, X_OK) == 0;
}

NginxServer::NginxServer(fs::path folder) : folder_(std::move(folder)) {}

NginxServer::~NginxServer() {
    Stop();
}

bool NginxServer::Start() {
    if (::access(kJsModule, R_OK) != 0) {
        problem_ = std::string("nginx's njs module is missing (") + kJsModule +
                   "); scripts/setup installs libnginx-mod-http-js";
        return false;
    }
    std::error_code ignored;
    // This also creates folder_ itself, so it has to come before MakeCertificate, which writes the
    // key and certificate there.
    fs::create_directories(folder_ / "temp", ignored);
    fs::create_directories(ConfigFolder() / "default", ignored);
    if (!MakeCertificate()) {
        problem_ = "openssl could not make a certificate";
        return false;
    }
    // Another program may take the free port first: try a few.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (StartOn(FreePort())) {
            return true;
        }
    }
    return false;
}

bool NginxServer::StartOn(int port) {
    if (port == 0 || !WriteConfiguration(port)) {
        // Keeps a reason already set, such as the directive WriteConfiguration could not find.
        problem_ = problem_.empty() ? "no free port" : problem_;
        return false;
    }
    const std::string conf = (folder_ / "nginx.conf").string();
    // The -e option sends errors raised before the configuration is read to the same log that the
    // failure message below quotes.
    run_ = std::make_unique<ProgramRun>(
        kBinary, std::vector<std::string>{"-p", folder_.string(), "-c", conf, "-e",
                                          (folder_ / "error.log").string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Accepts(port)) {
            port_ = port;
            return true;
        }
        // The wait doubles as the pause between connection attempts, and a true result ends the
        // polling before the ten seconds are up.
        if (run_->Wait(std::chrono::milliseconds(20))) {
            break;
        }
    }
    // Built before run_ is reset, because Describe needs the run object.
    problem_ =
        "nginx did not come up: " + run_->Describe() + "\n" + ReadFile(folder_ / "error.log");
    run_.reset();
    return false;
}

// Can be called repeatedly or without a successful start, as run_ is then null. port_ keeps its
// last value.
void NginxServer::Stop() {
    if (run_ && run_->Running()) {
        run_->Signal(SIGTERM);
        run_->Wait(std::chrono::seconds(10));
    }
    run_.reset();
}

std::string NginxServer::Origin() const {
    // Until a start succeeds port_ is 0, so the address is usable only after Start returns true.
    return "https://127.0.0.1:" + std::to_string(port_);
}

void NginxServer::Serve(const std::string& channel, const std::string& file,
                        const std::string& text) const {
    fs::create_directories(ConfigFolder() / channel);
    // The temporary stream closes at the end of the statement, so the file is written out before
    // Serve returns. An existing file of that name is replaced.
    std::ofstream(ConfigFolder() / channel / file, std::ios::binary) << text;
}

std::string NginxServer::AccessLog() const {
    return ReadFile(folder_ / "access.log");
}

bool NginxServer::MakeCertificate() {
    // The key has no passphrase, so nginx can load it without prompting. The address is given as a
    // subjectAltName because clients connecting to an IP check it there.
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        (folder_ / "key.pem").string() + "' -out '" + Certificate().string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

bool NginxServer::WriteConfiguration(int port) {
    std::string site = ReadFile(kDeployFolder / "kitchen-tower.conf");
    const std::vector<std::pair<std::string, std::string>> local{
        {"listen 443 ssl;", "listen 127.0.0.1:" + std::to_string(port) + " ssl;"},
        {"listen [::]:443 ssl;", ""},
        {"ssl_certificate /etc/nginx/kitchen-tower/tls/fullchain.pem;",
         "ssl_certificate " + Certificate().string() + ";"},
        {"ssl_certificate_key /etc/nginx/kitchen-tower/tls/privkey.pem;",
         "ssl_certificate_key " + (folder_ / "key.pem").string() + ";"},
        {"set $kt_config_dir /srv/kitchen-tower/config;",
         "set $kt_config_dir " + ConfigFolder().string() + ";"},
        {"js_import kt from /etc/nginx/kitchen-tower/kitchen-tower.js;",
         "js_import kt from " + (kDeployFolder / "kitchen-tower.js").string() + ";"},
    };
    for (const auto& [from, to] : local) {
        if (!ReplaceOnce(site, from, to)) {
            problem_ = "the shipped kitchen-tower.conf has no single '" + from + "'";
            return false;
        }
    }
    std::ofstream(folder_ / "kitchen-tower.conf") << site;
    const std::string temp = (folder_ / "temp").string();
    // What Debian's /etc/nginx/nginx.conf and modules-enabled/ give the site, here without
    // root: one process in the foreground, every file inside the folder.
    std::ofstream(folder_ / "nginx.conf")
        << "daemon off;\n"
        << "master_process off;\n"
        << "pid " << (folder_ / "nginx.pid").string() << ";\n"
        << "load_module " << kJsModule << ";\n"
        << "events { worker_connections 64; }\n"
        << "http {\n"
        << "  access_log " << (folder_ / "access.log").string() << ";\n"
        << "  client_body_temp_path " << temp << "/body;\n"
        << "  proxy_temp_path " << temp << "/proxy;\n"
        << "  fastcgi_temp_path " << temp << "/fastcgi;\n"
        << "  uwsgi_temp_path " << temp << "/uwsgi;\n"
        << "  scgi_temp_path " << temp << "/scgi;\n"
        << "  include /etc/nginx/mime.types;\n"
        << "  default_type application/octet-stream;\n"
        << "  include " << (folder_ / "kitchen-tower.conf").string() << ";\n"
        << "}\n";
    return true;
}
