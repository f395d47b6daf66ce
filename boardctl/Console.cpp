/*
 * Writes messages and a self-overwriting progress line to one stream. They share the width of the
 * line on the screen: progress sets it, and endProgress, which message calls first, blanks that
 * many columns and zeroes it.
 */
#include "boardctl/Console.h"

#include <ostream>

namespace boardctl {

Console::Console(std::ostream &err, bool progressShown, bool quiet)
    : m_err(err), m_progressShown(progressShown && !quiet), m_quiet(quiet)
{
}

void Console::message(const std::string &text)
{
    endProgress();
    m_err << "boardctl: " << text << std::endl;
}

void Console::warning(const std::string &text)
{
    if (!m_quiet)
        message(text);
}

void Console::progress(const std::string &text)
{
    // The width test matters after endProgress, which leaves m_progressText as it was: the same
    // text must then be drawn again.
    if (!m_progressShown || (m_progressWidth > 0 && text == m_progressText))
        return;
    // Blanks cover what is left of a longer earlier line; no terminal control sequences.
    const std::size_t blanks = m_progressWidth > text.size() ? m_progressWidth - text.size() : 0;
    m_err << '\r' << text << std::string(blanks, ' ') << std::flush;
    m_progressWidth = text.size();
    m_progressText = text;
}

void Console::endProgress()
{
    if (m_progressWidth == 0)
        return;
    m_err << '\r' << std::string(m_progressWidth, ' ') << '\r' << std::flush;
    m_progressWidth = 0;
}

} // namespace boardctl
