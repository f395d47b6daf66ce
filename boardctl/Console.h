// Standard error as boardctl uses it: one-line messages, warnings, and the progress line,
// which is shown only on a terminal and rewritten in place ("capture 3/10: 2048/4101
// bytes"), so that logs and pipes stay clean. A message first clears the progress line.
// Quiet (-q) leaves out the warnings and the progress line: only errors remain.
#pragma once

#include <iosfwd>
#include <string>

namespace boardctl {

class Console {
public:
    // progressShown: whether standard error is a terminal.
    Console(std::ostream &err, bool progressShown, bool quiet = false);

    // "boardctl: " and the text, on a line of its own: an error, or why the program ends.
    void message(const std::string &text);
    // As message, unless quiet: something that went wrong without ending the run.
    void warning(const std::string &text);
    // Rewrites the progress line; nothing when progress is not shown.
    void progress(const std::string &text);
    // Clears the progress line, if one is shown.
    void endProgress();
    // Whether progress lines are shown at all (standard error is a terminal).
    bool showsProgress() const { return m_progressShown; }

private:
    std::ostream &m_err;
    bool m_progressShown;
    bool m_quiet;
    std::size_t m_progressWidth = 0;   // characters of the progress line on the screen
    std::string m_progressText;        // what it shows
};

} // namespace boardctl
