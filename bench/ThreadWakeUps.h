// Wake-ups of this process's threads, read from /proc: how often each has gone to sleep
// and been woken (its voluntary context switches). Header-only, Linux.
#pragma once

#include <dirent.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

namespace bench {

// Voluntary context switches so far, by thread id.
inline std::map<int, long> threadWakeUps()
{
    std::map<int, long> counts;
    DIR *tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return counts;
    while (const dirent *entry = ::readdir(tasks)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                counts[std::stoi(entry->d_name)] = std::stol(line.substr(line.find(':') + 1));
    }
    ::closedir(tasks);
    return counts;
}

// This process's thread ids.
inline std::set<int> threadIds()
{
    std::set<int> ids;
    for (const auto &[id, count] : threadWakeUps())
        ids.insert(id);
    return ids;
}

// Wake-ups between two readings, summed over the threads not in `left out`; a thread that
// started meanwhile counts from zero.
inline long wakeUpsBetween(const std::map<int, long> &before, const std::map<int, long> &after,
                           const std::set<int> &leftOut)
{
    long sum = 0;
    for (const auto &[id, count] : after) {
        if (leftOut.count(id))
            continue;
        const auto earlier = before.find(id);
        sum += count - (earlier == before.end() ? 0 : earlier->second);
    }
    return sum;
}

} // namespace bench
