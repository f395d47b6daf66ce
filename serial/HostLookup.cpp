// Host lookup through getaddrinfo on a detached thread; the caller waits until an answer
// or the deadline, whichever comes first.
#include "serial/HostLookup.h"

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <system_error>
#include <thread>

namespace {

// The caller and the detached thread each hold a shared_ptr to this, so it lives until the later
// of the two lets go. Both touch `done` and `result` only under `mutex`.
struct PendingLookup {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    HostLookupResult result;
};

HostLookupResult askResolver(const std::string &host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo may list the same address once per type, which would put
    // duplicates in the result.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo *list = nullptr;
    const int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
    HostLookupResult result;
    if (code != 0) {
        const bool unknown = code == EAI_NONAME
#ifdef EAI_NODATA
                             || code == EAI_NODATA
#endif
            ;
        result.outcome = unknown ? HostLookupResult::Outcome::NoSuchHost
                                 : HostLookupResult::Outcome::Failed;
        result.reason = unknown ? std::string("no such host") : std::string(::gai_strerror(code));
        return result;
    }
    for (const addrinfo *entry = list; entry; entry = entry->ai_next) {
        // The length is checked before the copy below, which could otherwise write past the end of
        // the sockaddr_storage.
        if ((entry->ai_family != AF_INET && entry->ai_family != AF_INET6)
            || entry->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        sockaddr_storage address{};
        std::memcpy(&address, entry->ai_addr, entry->ai_addrlen);
        result.addresses.push_back(address);
    }
    ::freeaddrinfo(list);
    // An answer without any IPv4 or IPv6 entry counts as an unknown host, so Found comes with at
    // least one address.
    result.outcome = result.addresses.empty() ? HostLookupResult::Outcome::NoSuchHost
                                              : HostLookupResult::Outcome::Found;
    if (result.addresses.empty())
        result.reason = "no such host";
    return result;
}

} // namespace

HostLookupResult lookUpHost(const std::string &host, std::chrono::steady_clock::time_point deadline)
{
    auto pending = std::make_shared<PendingLookup>();
    try {
        // Both captures are copies: after a timeout the caller has returned and its `host` may be
        // gone while the resolver still runs.
        std::thread([pending, host] {
            HostLookupResult result = askResolver(host);
            std::lock_guard lock(pending->mutex);
            pending->result = std::move(result);
            pending->done = true;
            pending->answered.notify_all();
        }).detach();
    } catch (const std::system_error &error) {
        return {HostLookupResult::Outcome::Failed, {}, error.what()};
    }
    std::unique_lock lock(pending->mutex);
    // The predicate covers spurious wake-ups and an answer that came before the wait began. Even
    // with the deadline already past, a finished answer is returned.
    if (!pending->answered.wait_until(lock, deadline, [&] { return pending->done; }))
        return {HostLookupResult::Outcome::TimedOut, {}, "timed out"};
    return std::move(pending->result);
}
