// bridge_bench: boardbridge at scale against one mosquitto on this machine, printing
// figures (no pass or fail). Two runs:
//
//   varo    32 simulated VARO boards (boardsim --fast) polled every 500 ms: the states
//           published per board and poll, the latency from a digital input changed at a
//           board (boardsim --control) to its state on the broker (p50, p99), the
//           bridge's CPU and memory per board, and its memory over the run
//   scopes  8 simulated Tarnel boards capturing back to back, at the line rate and then
//           with boardsim --fast: captures per second per board, the bridge's CPU and
//           memory per board, and its memory over the run
//
//   bridge_bench [--minutes M] [--boards N] [--scopes N]     (default 10, 32, 8)
#include "bridge/tests/MqttBroker.h"
#include "simulator/testing/ChildProcess.h"

#include <mosquitto.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    double minutes = 10;
    int boards = 32;
    int scopes = 8;
};

// The bridge's use of the machine, from /proc.
struct Usage {
    double cpuSeconds = 0;
    long rssKb = 0;
};

Usage usageOf(pid_t pid)
{
    Usage usage;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or a ')', so the split
    // starts after the last one. Skipping ") " makes the first field read number 3, which is where
    // the loop's count begins.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    // Both times are in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
    usage.cpuSeconds = double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // The label is six characters long; stol skips the blanks after it and stops at the unit,
    // which is kB.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            usage.rssKb = std::stol(line.substr(6));
    return usage;
}

// Counts what arrives per topic and notes when a board's state first shows a digital
// input value that the bench is waiting for.
class Counter {
public:
    explicit Counter(const MqttBroker &broker, const std::string &filter)
    {
        // Credentials and callback are set before the connection, and the network thread starts
        // last. From then on arrived() runs on that thread while the bench reads from its own,
        // hence the mutex around the maps.
        m_client = mosquitto_new(nullptr, true, this);
        mosquitto_username_pw_set(m_client, kWatcherUser, kWatcherPassword);
        mosquitto_message_callback_set(m_client, [](mosquitto *, void *self, const mosquitto_message *m) {
            static_cast<Counter *>(self)->arrived(m);
        });
        if (mosquitto_connect(m_client, "127.0.0.1", broker.port(), 30) != MOSQ_ERR_SUCCESS)
            throw std::runtime_error("the counter cannot connect");
        mosquitto_subscribe(m_client, nullptr, filter.c_str(), 0);
        mosquitto_loop_start(m_client);
    }
    ~Counter()
    {
        // The disconnect comes first because it lets the network loop end; the stop, which does
        // not force the thread, then joins it, and only after that may the client be destroyed.
        mosquitto_disconnect(m_client);
        mosquitto_loop_stop(m_client, false);
        mosquitto_destroy(m_client);
    }

    // From now on, the first state of `topic` whose din is `din` is timed.
    void expect(const std::string &topic, int din)
    {
        const std::lock_guard lock(m_mutex);
        // One value per topic: a second call before the first was seen replaces it.
        m_expected[topic] = din;
    }
    std::optional<Clock::time_point> seen(const std::string &topic)
    {
        const std::lock_guard lock(m_mutex);
        const auto at = m_seen.find(topic);
        if (at == m_seen.end())
            return std::nullopt;
        const Clock::time_point when = at->second;
        // Taken out as it is read, so an arrival is reported once and the next change on the topic
        // needs its own expect().
        m_seen.erase(at);
        return when;
    }
    std::map<std::string, long> counts()
    {
        const std::lock_guard lock(m_mutex);
        return m_counts;
    }
    long bytes() const { return m_bytes; }

private:
    void arrived(const mosquitto_message *message)
    {
        // Stamped before the lock and the parse, so that neither adds to the latency.
        const auto now = Clock::now();
        m_bytes += message->payloadlen;
        const std::lock_guard lock(m_mutex);
        ++m_counts[message->topic];
        const auto expected = m_expected.find(message->topic);
        if (expected == m_expected.end())
            return;
        // The payload is bounded by its length, as it need not end in a zero. The last argument
        // turns bad JSON into a discarded value instead of an exception, which must not pass
        // through the C library calling this.
        const auto state = nlohmann::json::parse(
            std::string_view(static_cast<const char *>(message->payload), std::size_t(message->payloadlen)), nullptr,
            false);
        if (!state.is_discarded() && state.contains("din") && state["din"] == expected->second) {
            m_seen[message->topic] = now;
            // Only the first matching state is timed: with the expectation gone, later states that
            // repeat the value leave the stamp alone.
            m_expected.erase(expected);
        }
    }

    mosquitto *m_client = nullptr;
    std::mutex m_mutex;
    std::map<std::string, long> m_counts;
    std::map<std::string, int> m_expected;
    std::map<std::string, Clock::time_point> m_seen;
    std::atomic<long> m_bytes = 0;
};

class Run {
public:
    // Writes the password file and the configuration, starts the boards one by one and the bridge
    // last. `keys` goes unchanged into every [[board]] table, so it has to be whole TOML lines,
    // each with its line end.
    Run(const fs::path &dir, const MqttBroker &broker, const std::string &kind, int count, const std::string &keys,
        bool fast = true)
        : m_dir(dir)
    {
        std::ofstream password(dir / "password");
        password << kBridgePassword << '\n';
        password.close();
        // Owner only, because the bridge refuses a password file that others may read.
        fs::permissions(dir / "password", fs::perms::owner_read | fs::perms::owner_write);
        std::ofstream config(dir / "bridge.toml");
        config << "[broker]\nurl = \"" << broker.url() << "\"\nusername = \"" << kBridgeUser
               << "\"\npassword_file = \"" << (dir / "password").string() << "\"\n";
        for (int i = 0; i < count; ++i) {
            const std::string name = kind + std::to_string(i);
            const fs::path link = dir / name;
            std::vector<std::string> args{kind, "--control", "--link", link.string()};
            if (fast)
                args.push_back("--fast");
            m_boards.push_back(std::make_unique<ChildProcess>(BOARDSIM_PATH, args, ChildProcess::Input::Pipe));
            // Waits for the simulator's first line, so the bridge starts only after every board
            // has reported itself.
            if (!m_boards.back()->readLine())
                throw std::runtime_error("boardsim did not start");
            config << "\n[[board]]\nname = \"" << name << "\"\nkind = \"" << kind << "\"\nport = \"" << link.string()
                   << "\"\n" << keys;
            m_names.push_back(name);
        }
        // Closed here so that the whole text is on disk before the bridge reads it.
        config.close();
        m_bridge = std::make_unique<ChildProcess>(BOARDBRIDGE_PATH,
                                                  std::vector<std::string>{"--config", (dir / "bridge.toml").string()});
    }
    ~Run()
    {
        // The bridge is ended in the body, before any member is destroyed, so the boards are still
        // there while it shuts down.
        m_bridge->signal(SIGTERM);
        m_bridge->waitExit();
    }

    pid_t bridgePid() const { return m_bridge->pid(); }
    const std::vector<std::string> &names() const { return m_names; }
    ChildProcess &board(std::size_t i) { return *m_boards[i]; }

private:
    fs::path m_dir;
    std::vector<std::unique_ptr<ChildProcess>> m_boards;
    std::vector<std::string> m_names;
    std::unique_ptr<ChildProcess> m_bridge;
};

double percentile(std::vector<double> values, double p)
{
    // Sorts its own copy, so the caller's order stays. With 200 values p = 0.5 takes index 100 and
    // p = 0.99 index 198; p = 1.0 gives 200, which the min cuts to 199, the largest.
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

// Memory of the bridge every `every`, printed as a line of figures.
std::vector<long> watchMemory(pid_t pid, Clock::duration span, Clock::duration every,
                              const std::function<void()> &meanwhile = {})
{
    // The first sample is the memory at the start; ten minutes at one every 30 s add about 20
    // more. `meanwhile` has to pause by itself, as the loop sleeps only when there is none.
    std::vector<long> samples{usageOf(pid).rssKb};
    const auto end = Clock::now() + span;
    auto next = Clock::now() + every;
    while (Clock::now() < end) {
        if (meanwhile)
            meanwhile();
        else
            std::this_thread::sleep_for(100ms);
        if (Clock::now() >= next) {
            samples.push_back(usageOf(pid).rssKb);
            // Advanced by the fixed step and not from the current time, so a slow round does not
            // shift the later samples.
            next += every;
        }
    }
    return samples;
}

void printMemory(const std::vector<long> &samples)
{
    std::printf("  RSS over the run (MiB):");
    for (const long kb : samples)
        std::printf(" %.1f", double(kb) / 1024);
    // At the 30 s step used here, sample 2 is the one after a minute, past the start-up growth. A
    // run with three samples or fewer compares the last with itself and prints 0.
    std::printf("\n  RSS growth from the first minute to the end: %+.1f MiB\n",
                double(samples.back() - samples[std::min<std::size_t>(2, samples.size() - 1)]) / 1024);
}

void benchVaro(const fs::path &dir, const MqttBroker &broker, const Options &options)
{
    fs::create_directory(dir);
    // Made before the run, so it is subscribed before the bridge connects, and destroyed after it.
    Counter counter(broker, "boardhost/#");
    Run run(dir, broker, "varo", options.boards, "poll_ms = 500\n");
    std::this_thread::sleep_for(3s);   // connected, every port open, discovery out
    const pid_t pid = run.bridgePid();
    // Through double seconds, so that a fraction of a minute counts: 0.5 gives 30 s.
    const auto span = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.minutes * 60));

    const auto countsBefore = counter.counts();
    const Usage before = usageOf(pid);
    const auto started = Clock::now();
    // One digital input change every 50 ms at a board chosen in turn; each must show in
    // its board's state.
    std::vector<double> latenciesMs;
    // A fixed seed: each run draws the same sequence of pauses.
    std::mt19937 random(7);
    std::size_t next = 0;
    int din = 1;
    std::map<std::string, Clock::time_point> pending;
    // Moves the changes that have shown up from `pending` to the latencies. The end of each is the
    // stamp taken on arrival, so how often this is called does not alter the figures.
    const auto collect = [&] {
        for (auto at = pending.begin(); at != pending.end();) {
            if (const auto seen = counter.seen(at->first)) {
                latenciesMs.push_back(std::chrono::duration<double, std::milli>(*seen - at->second).count());
                at = pending.erase(at);
            } else {
                ++at;
            }
        }
    };
    const auto changeAndCollect = [&] {
        const std::string &name = run.names()[next % run.names().size()];
        const std::string topic = "boardhost/" + name;
        // A board whose last change is still on its way is passed over: the counter holds one
        // expected value per topic, and a second would displace the first.
        if (!pending.contains(topic)) {
            // Runs from 1 to 255 and round again without 0: 254 gives 255, and 255 gives 1.
            din = din % 255 + 1;
            // The expectation and the start time are set before the board is told, so that even an
            // immediate state is caught and timed from before the change.
            counter.expect(topic, din);
            pending[topic] = Clock::now();
            run.board(next % run.names().size()).writeInput("din " + std::to_string(din) + "\n");
        }
        ++next;
        collect();
        // 40 to 59 ms, about 50 on average; the uneven pause keeps the changes from falling at the
        // same points of the 500 ms poll.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + random() % 20));
    };
    const std::vector<long> memory = watchMemory(pid, span, 30s, changeAndCollect);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const Usage after = usageOf(pid);
    // Counted before the drain below, so that states arriving after the measured time do not raise
    // the rate.
    const auto countsAfter = counter.counts();
    // The changes of the last poll period are still on their way.
    const auto drainEnd = Clock::now() + 2s;
    while (!pending.empty() && Clock::now() < drainEnd) {
        collect();
        std::this_thread::sleep_for(10ms);
    }

    double fewest = 1e9, most = 0;
    for (const std::string &name : run.names()) {
        const std::string topic = "boardhost/" + name;
        // A topic not seen yet counts as 0; subtracting the earlier count leaves out what came
        // during start-up.
        const long states = countsAfter.count(topic) ? countsAfter.at(topic) - (countsBefore.count(topic) ? countsBefore.at(topic) : 0) : 0;
        // The 0.5 is poll_ms in seconds and has to change with it: 600 s are 1200 polls, so 300
        // states give 0.25 per poll.
        const double perPoll = double(states) / (seconds / 0.5);
        fewest = std::min(fewest, perPoll);
        most = std::max(most, perPoll);
    }
    std::printf("varo: %d boards, poll_ms 500, %.0f s\n", options.boards, seconds);
    std::printf("  states published per board per poll: %.3f to %.3f\n", fewest, most);
    std::printf("  input change -> state on the broker: %zu changes, p50 %.1f ms, p99 %.1f ms, max %.1f ms"
                " (bound: one poll + 20 ms = 520 ms)\n",
                latenciesMs.size(), percentile(latenciesMs, 0.5), percentile(latenciesMs, 0.99),
                percentile(latenciesMs, 1.0));
    std::printf("  changes whose state never came: %zu\n", pending.size());
    // Processor time over elapsed time: 6 s of it in a 600 s run are 1 % of one core.
    const double cpu = (after.cpuSeconds - before.cpuSeconds) / seconds * 100;
    std::printf("  bridge CPU: %.2f %% of one core, %.3f %% per board\n", cpu, cpu / options.boards);
    std::printf("  bridge RSS: %.1f MiB, %.0f KiB per board\n", double(after.rssKb) / 1024,
                double(after.rssKb) / options.boards);
    printMemory(memory);
}

// At the boards' own pace (38400 baud, about 1.1 s a two-channel record) or, fast, as
// quickly as the bridge takes them.
void benchScopes(const fs::path &dir, const MqttBroker &broker, const Options &options, bool fast)
{
    fs::create_directory(dir);
    // Only the record topics, so the byte count holds records and no state or availability
    // messages.
    Counter counter(broker, "boardhost/+/record");
    // The period is far shorter than a record takes at the line rate, so the next capture is due
    // as soon as one ends.
    Run run(dir, broker, "tarnel", options.scopes, "timebase = \"1ms\"\nevery_s = 0.001\n", fast);
    std::this_thread::sleep_for(3s);
    const pid_t pid = run.bridgePid();
    const auto span = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.minutes * 60));
    const auto countsBefore = counter.counts();
    const long bytesBefore = counter.bytes();
    const Usage before = usageOf(pid);
    const auto started = Clock::now();
    const std::vector<long> memory = watchMemory(pid, span, 30s);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const Usage after = usageOf(pid);
    const auto countsAfter = counter.counts();
    double fewest = 1e9, most = 0;
    for (const std::string &name : run.names()) {
        const std::string topic = "boardhost/" + name + "/record";
        const long records = countsAfter.count(topic) ? countsAfter.at(topic) - (countsBefore.count(topic) ? countsBefore.at(topic) : 0) : 0;
        fewest = std::min(fewest, double(records) / seconds);
        most = std::max(most, double(records) / seconds);
    }
    std::printf("scopes: %d tarnel boards capturing back to back (1ms, 2 channels, %s), %.0f s\n", options.scopes,
                fast ? "boardsim --fast" : "at the line rate", seconds);
    std::printf("  captures per board per second: %.1f to %.1f; records on the broker: %.1f MB/s\n", fewest, most,
                double(counter.bytes() - bytesBefore) / seconds / 1e6);
    const double cpu = (after.cpuSeconds - before.cpuSeconds) / seconds * 100;
    std::printf("  bridge CPU: %.1f %% of one core, %.1f %% per board\n", cpu, cpu / options.scopes);
    std::printf("  bridge RSS: %.1f MiB, %.0f KiB per board\n", double(after.rssKb) / 1024,
                double(after.rssKb) / options.scopes);
    printMemory(memory);
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    // Flags are read in pairs with their value; a pair with another name is passed over.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--minutes")
            options.minutes = std::stod(argv[i + 1]);
        else if (flag == "--boards")
            options.boards = std::stoi(argv[i + 1]);
        else if (flag == "--scopes")
            options.scopes = std::stoi(argv[i + 1]);
    }
    // Writing to a simulator that has ended then fails with an error instead of ending the bench.
    std::signal(SIGPIPE, SIG_IGN);
    // Line by line even into a pipe or file, so that the figures of the first run show while the
    // next one goes on.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    mosquitto_lib_init();
    char pattern[] = "/tmp/bridge-bench.XXXXXX";
    // mkdtemp writes the name it chose over the X's, so the pattern has to be a writable array.
    const fs::path dir = ::mkdtemp(pattern);
    {
        // The block ends the broker before its folder is removed and the library is cleaned up.
        MqttBroker broker(dir);
        if (options.boards > 0)
            benchVaro(dir / "varo", broker, options);
        if (options.scopes > 0) {
            benchScopes(dir / "scopes", broker, options, false);
            benchScopes(dir / "scopes-fast", broker, options, true);
        }
    }
    fs::remove_all(dir);
    mosquitto_lib_cleanup();
}
