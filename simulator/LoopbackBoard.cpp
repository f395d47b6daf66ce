// The loopback board: each byte from the host comes back unchanged, without delay.
#include "simulator/LoopbackBoard.h"

namespace {

class LoopbackBoard : public BoardModel {
public:
    int baud() const override { return 38400; }
    BoardReply receive(std::uint8_t byte) override { return {std::chrono::milliseconds(0), {byte}}; }
};

} // namespace

std::unique_ptr<BoardModel> makeLoopbackBoard(std::ostream &)
{
    return std::make_unique<LoopbackBoard>();
}
