#include "serial/testing/ScriptedBoard.h"

#include <chrono>
#include <stdexcept>

namespace {
// How long the board waits for a request before it gives the script up.
constexpr int kRequestWaitMs = 20000;
} // namespace

ScriptedBoard::ScriptedBoard(PtyPair &pty, std::vector<ScriptedStep> steps)
    : m_thread([this, &pty, steps = std::move(steps)] {
          try {
              for (const ScriptedStep &step : steps) {
                  const std::string request = pty.readAtBoard(step.requestBytes, kRequestWaitMs);
                  m_received += request;
                  if (request.size() < step.requestBytes)
                      return;
                  for (const ScriptedChunk &chunk : step.reply) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(chunk.pauseMs));
                      pty.writeFromBoard(chunk.bytes);
                  }
              }
          } catch (const std::runtime_error &) {
              // The line was closed under the board: the script ends there.
          }
      })
{
}

ScriptedBoard::~ScriptedBoard()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::string ScriptedBoard::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_received;
}
