// The registry of simulated boards: one line per model, in the order boardsim lists them.
#include "simulator/Models.h"

#include "simulator/BorvisBoard.h"
#include "simulator/LoopbackBoard.h"
#include "simulator/SilentBoard.h"
#include "simulator/TarnelBoard.h"
#include "simulator/VaroBoard.h"

#include <array>
#include <string_view>

namespace {

struct ModelEntry {
    std::string_view name;
    // A plain function pointer fits a constexpr table; the shared signature makes factories take
    // `out` even when they ignore it.
    std::unique_ptr<BoardModel> (*make)(std::ostream &out);
};

// Names must be unique: a repeated one would be listed twice, but only its first entry could be
// made.
constexpr std::array kModels{
    ModelEntry{"loopback", makeLoopbackBoard},
    ModelEntry{"silent", makeSilentBoard},
    ModelEntry{"tarnel", makeTarnelBoard},
    ModelEntry{"borvis", makeBorvisBoard},
    ModelEntry{"varo", makeVaroBoard},
};

} // namespace

std::vector<std::string> boardModelNames()
{
    std::vector<std::string> names;
    for (const auto &entry : kModels)
        names.emplace_back(entry.name);
    return names;
}

std::unique_ptr<BoardModel> makeBoardModel(const std::string &name, std::ostream &out)
{
    // The match is exact and case-sensitive: "varo" passes four entries before its factory runs,
    // "Varo" falls through to nullptr.
    for (const auto &entry : kModels) {
        if (entry.name == name)
            return entry.make(out);
    }
    return nullptr;
}
