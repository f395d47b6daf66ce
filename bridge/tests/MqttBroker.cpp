// The tests' mosquitto and watcher; see MqttBroker.h.
#include "bridge/tests/MqttBroker.h"

#include <mosquitto.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The child process is started from this full path, while the helper tools in run() are looked up
// by the shell.
constexpr const char *kMosquitto = "/usr/sbin/mosquitto";
// Bounds the broker's start and also the watcher's waits for acknowledgements. It is a limit for
// slow machines, not a delay: each wait ends as soon as its condition holds.
constexpr std::chrono::seconds kStartDeadline{20};

// A port nobody listens on now: the kernel's choice for a socket bound to port 0.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed address asks for port 0; getsockname then overwrites it with the port the kernel
    // chose, in network byte order.
    if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("no free port");
    ::close(fd);
    return ntohs(address.sin_port);
}

// Tells whether something listens on the loopback port: it connects and closes at once without
// speaking MQTT. Each try takes a new socket, as one whose connect has failed cannot be relied on
// for another.
bool accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Waits for the shell command to end and throws on any status but 0. Callers send the tools' error
// output to /dev/null, so the exception names the command.
void run(const std::string &command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

} // namespace

// Writes all the files mosquitto reads at its start, then starts it; when the constructor returns,
// the port accepts connections.
MqttBroker::MqttBroker(const fs::path &dir, Tls tls) : m_dir(dir), m_tls(tls), m_port(freePort())
{
    const fs::path passwords = m_dir / "passwords";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next command reads it.
    std::ofstream(passwords) << kBridgeUser << ':' << kBridgePassword << '\n'
                             << kWatcherUser << ':' << kWatcherPassword << '\n';
    // Replaces the plain passwords in the file by their hashes, the form mosquitto checks against.
    run("mosquitto_passwd -U '" + passwords.string() + "' 2>/dev/null");
    // The bridge may read and write under both default prefixes. The watcher reads the same topics
    // but writes only commands: '+' stands for one level, so boardhost/panel1/set is allowed and
    // boardhost/panel1/x/set is not.
    std::ofstream(m_dir / "acl") << "user " << kBridgeUser << "\ntopic readwrite boardhost/#\n"
                                 << "topic readwrite homeassistant/#\n"
                                 << "user " << kWatcherUser << "\ntopic read boardhost/#\ntopic read homeassistant/#\n"
                                 << "topic write boardhost/+/set\n";
    std::ofstream config(m_dir / "mosquitto.conf");
    // Run as root (as CI runs), mosquitto would change to its own user, which may not read
    // the test's files: it stays the test's user.
    if (const passwd *user = ::getpwuid(::geteuid()))
        config << "user " << user->pw_name << "\n";
    // Without persistence, retained messages are gone after kill() and start(). The log goes to
    // stderr so that start() can quote it when the broker fails.
    config << "per_listener_settings false\nallow_anonymous false\npassword_file " << passwords.string()
           << "\nacl_file " << (m_dir / "acl").string() << "\npersistence false\nlog_dest stderr\n"
           << "listener " << m_port << " 127.0.0.1\n";
    // These options belong to the listener named before them, so they have to follow its line.
    if (m_tls == Tls::On) {
        makeCertificates();
        config << "cafile " << caFile().string() << "\ncertfile " << (m_dir / "server.pem").string() << "\nkeyfile "
               << (m_dir / "server.key").string() << "\n";
    }
    // The stream still buffers text; mosquitto would read a cut file if it were started before the
    // close.
    config.close();
    // Later versions of mosquitto refuse files that others may read.
    for (const char *name : {"passwords", "acl"})
        ::chmod((m_dir / name).c_str(), 0600);
    start();
}

MqttBroker::~MqttBroker() = default;

std::string MqttBroker::url() const
{
    // By address, as the broker listens: "localhost" may name ::1 first, where it does not.
    return (m_tls == Tls::On ? "mqtts://127.0.0.1:" : "mqtt://127.0.0.1:") + std::to_string(m_port);
}

void MqttBroker::makeCertificates()
{
    const std::string d = "'" + m_dir.string() + "'";
    // The cd holds only for this one shell, not for the test process, and the && chain stops at
    // the first step that fails, which run() then reports.
    run("cd " + d
        + " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=test-ca -keyout ca.key -out ca.pem"
          " 2>/dev/null"
          " && openssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout server.key -out server.csr"
          " 2>/dev/null"
          " && printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > san.ext"
          " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
          " -extfile san.ext -out server.pem 2>/dev/null");
}

// Ends the broker but keeps its files and its port, so start() brings it back under the same
// url().
void MqttBroker::kill()
{
    m_process.reset();
}

// Serves the constructor and a restart after kill(). Call kill() first: the new process is made
// before the assignment drops the old one, which would still hold the port.
void MqttBroker::start()
{
    const auto end = Clock::now() + kStartDeadline;
    m_process = std::make_unique<ChildProcess>(kMosquitto, std::vector<std::string>{"-c", (m_dir / "mosquitto.conf").string()});
    while (!accepts(m_port)) {
        // The wait for an exit doubles as the pause between two tries, so a broker that dies early
        // is reported at once with its own output.
        if (m_process->waitExit(std::chrono::milliseconds(20)) || Clock::now() > end)
            throw std::runtime_error("mosquitto did not start: " + m_process->errorOutput());
    }
}

// Returns only when the broker has acknowledged the subscription, so a message published
// afterwards is not missed.
MqttWatcher::MqttWatcher(const MqttBroker &broker, const std::string &filter, int qos) : m_filter(filter), m_qos(qos)
{
    mosquitto_lib_init();
    // No id with a clean session lets the library make one up, so several watchers can share a
    // broker. The last argument comes back as self in each callback.
    m_client = mosquitto_new(nullptr, true, this);
    mosquitto_username_pw_set(m_client, kWatcherUser, kWatcherPassword);
    const bool tls = broker.url().starts_with("mqtts");
    if (tls)
        mosquitto_tls_set(m_client, broker.caFile().c_str(), nullptr, nullptr, nullptr, nullptr);
    mosquitto_message_callback_set(m_client, onMessage);
    // Subscribing here and not once after connecting also covers a reconnect: a clean session has
    // lost its subscriptions by then.
    mosquitto_connect_callback_set(m_client, [](mosquitto *client, void *self, int rc) {
        if (rc == 0)
            mosquitto_subscribe(client, nullptr, static_cast<MqttWatcher *>(self)->m_filter.c_str(),
                                static_cast<MqttWatcher *>(self)->m_qos);
    });
    // Runs on the library's thread, hence the lock around the counter that the constructor and
    // sync() wait on.
    mosquitto_subscribe_callback_set(m_client, [](mosquitto *, void *self, int, int, const int *) {
        auto &watcher = *static_cast<MqttWatcher *>(self);
        const std::lock_guard lock(watcher.m_mutex);
        ++watcher.m_acknowledged;
        watcher.m_arrived.notify_all();
    });
    if (mosquitto_connect(m_client, "127.0.0.1", broker.port(), 30) != MOSQ_ERR_SUCCESS)
        throw std::runtime_error("the watcher cannot connect");
    // Starts the library's network thread, which makes the callbacks; all of them have to be set
    // by now.
    mosquitto_loop_start(m_client);
    std::unique_lock lock(m_mutex);
    if (!m_arrived.wait_for(lock, kStartDeadline, [this] { return m_acknowledged > 0; }))
        throw std::runtime_error("the watcher's subscription was not acknowledged");
}

// Makes a round trip to the broker. Packets of one connection are handled in order, so whatever
// the broker sent before its answer is in m_received when this returns.
void MqttWatcher::sync()
{
    int before = 0;
    {
        // The count is taken before subscribing; taken later, it could already include the answer,
        // and the wait would run into its deadline.
        const std::lock_guard lock(m_mutex);
        before = m_acknowledged;
    }
    mosquitto_subscribe(m_client, nullptr, "boardhost/watcher/sync", 0);
    std::unique_lock lock(m_mutex);
    if (!m_arrived.wait_for(lock, kStartDeadline, [&] { return m_acknowledged > before; }))
        throw std::runtime_error("the watcher's second subscription was not acknowledged");
}

MqttWatcher::~MqttWatcher()
{
    // The order matters: the disconnect lets the network thread finish, loop_stop without force
    // waits for that, and only then may the client go, as callbacks still use it and this object.
    mosquitto_disconnect(m_client);
    mosquitto_loop_stop(m_client, false);
    mosquitto_destroy(m_client);
    mosquitto_lib_cleanup();
}

void MqttWatcher::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    auto &watcher = *static_cast<MqttWatcher *>(self);
    // The library frees the message after the callback, so topic and payload are copied. The
    // payload has no terminating zero, so its length is passed along.
    Received received{message->topic,
                      std::string(static_cast<const char *>(message->payload), std::size_t(message->payloadlen)),
                      message->retain, Clock::now()};
    const std::lock_guard lock(watcher.m_mutex);
    watcher.m_received.push_back(std::move(received));
    watcher.m_arrived.notify_all();
}

// Looks at messages that have already arrived as well as new ones. To see only what follows an
// action, take count() before it and pass it as skip: with 3 received, the search starts at the
// fourth. The result is empty when the deadline passes.
std::optional<Received> MqttWatcher::waitFor(const std::function<bool(const Received &)> &match,
                                             std::chrono::milliseconds deadline, std::size_t skip)
{
    std::unique_lock lock(m_mutex);
    std::optional<Received> found;
    // The check runs before the first wait and after each wake-up, from skip again, with the lock
    // held; match must therefore not call back into the watcher.
    m_arrived.wait_for(lock, deadline, [&] {
        for (std::size_t i = skip; i < m_received.size(); ++i)
            if (match(m_received[i])) {
                found = m_received[i];
                return true;
            }
        return false;
    });
    return found;
}

std::optional<Received> MqttWatcher::waitFor(const std::string &topic, const std::string &payload,
                                             std::chrono::milliseconds deadline, std::size_t skip)
{
    return waitFor([&](const Received &r) { return r.topic == topic && r.payload == payload; }, deadline, skip);
}

std::vector<Received> MqttWatcher::received()
{
    // Gives a copy made under the lock, since the network thread may append and move the elements
    // at any time.
    const std::lock_guard lock(m_mutex);
    return m_received;
}

std::size_t MqttWatcher::count()
{
    const std::lock_guard lock(m_mutex);
    return m_received.size();
}

void MqttWatcher::publish(const std::string &topic, const std::string &payload, bool retain)
{
    // Sent at QoS 1, but the call only hands the message over and does not wait for the broker's
    // acknowledgement.
    mosquitto_publish(m_client, nullptr, topic.c_str(), int(payload.size()), payload.data(), 1, retain);
}
