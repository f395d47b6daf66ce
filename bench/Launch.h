// Starting a program as a child for the benchmarks: with extra environment, its output
// thrown away (or its standard error on a pseudo-terminal, as on a user's terminal), and
// what it cost once it has ended. Header of Launch.cpp; Linux.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace bench {

struct Launched {
    pid_t pid = -1;
    int terminal = -1;   // the master side when standard error is a pseudo-terminal
};

struct Ended {
    int status = 0;        // as waitpid gives it
    rusage usage{};        // of all the child's threads
    double wallUs = 0;     // from the start to the end
};

// Starts `program` with `args` and the variables `env` ("NAME=value") set; standard
// output and input on /dev/null, standard error on /dev/null or, with `errorOnTerminal`,
// on a new pseudo-terminal whose master end the caller drains. Throws on failure.
Launched launch(const std::string &program, const std::vector<std::string> &args,
                const std::vector<std::string> &env, bool errorOnTerminal = false);

// Waits for the child to end, draining its terminal meanwhile.
Ended waitForEnd(const Launched &child, std::chrono::steady_clock::time_point started);

// Ends a child that runs until told (SIGTERM), and reaps it.
void endChild(const Launched &child);

// The folder of this program, where the programs it starts were built.
std::string ownFolder();

} // namespace bench
