#include "SocketIoTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace SocketIoTest {

void Recorder::Attach(Platform::Net::SocketIoClient& client, const std::vector<std::string>& events) {
    client.OnConnect([this] { Add("connect"); });
    client.OnReconnectAttempt([this](int n) { Add("reconnect_attempt " + std::to_string(n)); });
    client.OnReconnect([this](int n) { Add("reconnect " + std::to_string(n)); });
    client.OnReconnectFailed([this] { Add("reconnect_failed"); });
    client.OnDisconnect([this](const std::string& reason) { Add("disconnect " + reason); });
    client.OnError([this](const std::string& message) { Add("error " + message); });
    for (const auto& name : events)
        client.On(name, [this, name](const nlohmann::json& args) { Add(name + " " + args.dump()); });
}

void Recorder::Add(std::string line) {
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    changed_.notify_all();
}

std::vector<std::string> Recorder::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Recorder::WaitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                         std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return done(lines_); });
}

bool Recorder::WaitFor(const std::string& line, std::chrono::milliseconds limit) const {
    return WaitUntil([&](const auto& lines) { return std::find(lines.begin(), lines.end(), line) != lines.end(); },
                     limit);
}

bool Recorder::WaitForPrefix(const std::string& prefix, std::chrono::milliseconds limit) const {
    return WaitUntil(
        [&](const auto& lines) {
            return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; });
        },
        limit);
}

int Recorder::Count(const std::string& line) const {
    auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::vector<std::string> Recorder::ClientEvents() const {
    std::vector<std::string> result;
    for (const auto& line : Lines()) {
        for (const char* prefix : {"connect", "reconnect", "disconnect "}) {
            if (line.rfind(prefix, 0) == 0) {
                result.push_back(line);
                break;
            }
        }
    }
    return result;
}

Platform::Net::SocketIoOptions FastOptions() {
    Platform::Net::SocketIoOptions options;
    options.ReconnectionDelay = 20ms;
    options.ReconnectionDelayMax = 50ms;
    options.ConnectTimeout = 5s;
    return options;
}

int CountLines(const std::string& output, const std::string& line) {
    int count = 0;
    std::size_t start = 0;
    while (start < output.size()) {
        auto end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        if (output.compare(start, end - start, line) == 0) ++count;
        start = end + 1;
    }
    return count;
}

namespace {

bool Run(const std::string& command, std::string& error) {
    if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return true;
    error = "failed: " + command;
    return false;
}

Certificates Make() {
    Certificates c;
    char pattern[] = "/tmp/kestro-sio-certs-XXXXXX";
    if (!mkdtemp(pattern)) {
        c.Error = "mkdtemp failed";
        return c;
    }
    c.Folder = pattern;
    auto path = [&](const std::string& name) { return c.Folder + "/" + name; };
    const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    c.CaFile = path("ca.pem");
    if (!Run("openssl req -x509 " + key + " -keyout " + path("ca.key") + " -out " + c.CaFile +
                 " -days 2 -subj /CN=KestroTestCA -addext basicConstraints=critical,CA:TRUE"
                 " -addext keyUsage=critical,keyCertSign,cRLSign",
             c.Error))
        return c;
    auto issue = [&](const std::string& name, const std::string& san, std::string& cert, std::string& keyFile) {
        keyFile = path(name + ".key");
        cert = path(name + ".pem");
        std::ofstream(path(name + ".ext")) << "subjectAltName=" << san << "\n";
        return Run("openssl req " + key + " -keyout " + keyFile + " -out " + path(name + ".csr") + " -subj /CN=" + name,
                   c.Error) &&
               Run("openssl x509 -req -in " + path(name + ".csr") + " -CA " + c.CaFile + " -CAkey " + path("ca.key") +
                       " -CAcreateserial -days 2 -out " + cert + " -extfile " + path(name + ".ext"),
                   c.Error);
    };
    if (!issue("good", "IP:127.0.0.1,DNS:localhost", c.GoodCert, c.GoodKey)) return c;
    if (!issue("wrongname", "DNS:other.example", c.WrongNameCert, c.WrongNameKey)) return c;
    c.SelfCert = path("self.pem");
    c.SelfKey = path("self.key");
    Run("openssl req -x509 " + key + " -keyout " + c.SelfKey + " -out " + c.SelfCert +
            " -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1",
        c.Error);
    return c;
}

struct Holder {
    Certificates certificates = Make();
    ~Holder() {
        std::error_code ignored;
        if (!certificates.Folder.empty()) std::filesystem::remove_all(certificates.Folder, ignored);
    }
};

} // namespace

const Certificates& TestCertificates() {
    static Holder holder;
    return holder.certificates;
}

} // namespace SocketIoTest
