// The silent board: every byte from the host is taken and nothing comes back.
#include "simulator/SilentBoard.h"

namespace {

class SilentBoard : public BoardModel {
public:
    int baud() const override { return 38400; }
    BoardReply receive(std::uint8_t) override { return {}; }
};

} // namespace

std::unique_ptr<BoardModel> makeSilentBoard(std::ostream &)
{
    return std::make_unique<SilentBoard>();
}
