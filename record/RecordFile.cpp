// Writer and strict reader of the record file (format in RecordFile.h).
#include "RecordFile.h"

#include "Timebases.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <vector>

namespace record {
namespace {

constexpr std::string_view kMagic = "# boardhost record";

std::string number(double value)
{
    // Without a precision to_chars gives the shortest text that reads back exactly.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string_view sourceName(TriggerSource source)
{
    switch (source) {
    case TriggerSource::A: return "A";
    case TriggerSource::B: return "B";
    case TriggerSource::Ext: return "Ext";
    }
    return "A";
}

void appendSample(std::string &out, std::int32_t value)
{
    out += ',';
    if (value >= 0 && value <= 255)
        out += std::to_string(value);
}

// ---- reading ---------------------------------------------------------------------------

[[noreturn]] void fail(int line, const std::string &what)
{
    throw RecordError("Zeile " + std::to_string(line) + ": " + what);
}

std::string inQuotes(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Splits the text into lines at LF; a last line without LF is kept, a final LF ends none.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(',', start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

// A decimal integer with an optional leading minus and nothing else.
std::optional<long long> integer(std::string_view text)
{
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

class Reader {
public:
    explicit Reader(std::string_view text) : m_lines(splitLines(text)) {}

    std::size_t lineCount() const { return m_lines.size(); }
    std::string_view line(int number) const { return m_lines[number - 1]; }

    // The value of header line `number`, which must be "# key: value".
    std::string_view header(int number, std::string_view key) const
    {
        const std::string prefix = "# " + std::string(key) + ": ";
        if (number > int(m_lines.size()))
            fail(number, "Kopfzeile " + inQuotes(prefix + "…") + " fehlt");
        const std::string_view text = line(number);
        if (text.substr(0, prefix.size()) != prefix)
            fail(number, inQuotes(prefix + "…") + " erwartet, " + inQuotes(text) + " gefunden");
        return text.substr(prefix.size());
    }

    int headerInt(int number, std::string_view key, long long low, long long high) const
    {
        const std::string_view value = header(number, key);
        const auto parsed = integer(value);
        if (!parsed || *parsed < low || *parsed > high)
            fail(number, inQuotes(value) + " ist kein gültiger Wert für " + std::string(key) + " ("
                             + std::to_string(low) + " bis " + std::to_string(high) + ")");
        return int(*parsed);
    }

private:
    std::vector<std::string_view> m_lines;
};

std::optional<Timestamp> parseTimestamp(std::string_view text)
{
    // Exactly YYYY-MM-DDThh:mm:ss.sssZ.
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != shape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i])
            return std::nullopt;
    }
    auto field = [&](std::size_t at, std::size_t length) {
        return int(*integer(text.substr(at, length)));
    };
    using namespace std::chrono;
    const year_month_day date{year(field(0, 4)), month(unsigned(field(5, 2))),
                              day(unsigned(field(8, 2)))};
    const int h = field(11, 2), m = field(14, 2), s = field(17, 2);
    if (!date.ok() || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return Timestamp(sys_days(date)) + hours(h) + minutes(m) + seconds(s)
           + milliseconds(field(20, 3));
}

Reply parseReply(int number, std::string_view text, int expected)
{
    // "R of E bytes" or "R of E bytes, more followed".
    Reply reply;
    std::string_view rest = text;
    constexpr std::string_view more = ", more followed";
    if (rest.size() >= more.size() && rest.substr(rest.size() - more.size()) == more) {
        reply.moreFollowed = true;
        rest.remove_suffix(more.size());
    }
    const std::size_t of = rest.find(" of ");
    constexpr std::string_view bytes = " bytes";
    const bool shaped = of != std::string_view::npos && rest.size() > bytes.size()
                        && rest.substr(rest.size() - bytes.size()) == bytes;
    const auto received = shaped ? integer(rest.substr(0, of)) : std::nullopt;
    const auto total = shaped ? integer(rest.substr(of + 4, rest.size() - bytes.size() - of - 4))
                              : std::nullopt;
    if (!received || !total)
        fail(number, inQuotes(text) + " ist keine Antwortangabe ('R of E bytes')");
    if (*total != expected)
        fail(number, "Antwortlänge " + std::to_string(*total) + " passt nicht, "
                         + std::to_string(expected) + " erwartet");
    if (*received < 0 || *received > *total)
        fail(number, inQuotes(text) + ": empfangene Bytes außerhalb von 0 bis "
                         + std::to_string(*total));
    if (reply.moreFollowed && *received != *total)
        fail(number, inQuotes(text) + ": 'more followed' nur bei vollständiger Antwort");
    reply.received = int(*received);
    reply.expected = int(*total);
    return reply;
}

std::int32_t parseSample(int number, std::string_view field)
{
    if (field.empty())
        return kNoData;
    const auto value = integer(field);
    // A leading minus or plus is no sample even when the number would fit.
    if (!value || field[0] == '-' || *value > 255)
        fail(number, inQuotes(field) + " ist kein Abtastwert (0 bis 255)");
    return std::int32_t(*value);
}

std::string systemReason(int error)
{
    return error != 0 ? std::generic_category().message(error) : "unbekannter Fehler";
}

} // namespace

std::string formatRecord(const Record &r)
{
    const bool tarnel = r.board == Board::Tarnel;
    const bool withB = !tarnel || r.channels == 2;
    std::string out;
    out.reserve(std::size_t(rowCount(r.board)) * 24 + 512);
    out += kMagic;
    out += "\n# board: " + std::string(boardName(r.board));
    out += "\n# captured: " + formatTimestamp(r.captured);
    out += "\n# timebase: " + r.timebase;
    out += "\n# seconds_per_sample: " + number(r.secondsPerSample);
    out += "\n# trigger_source: " + std::string(sourceName(r.triggerSource));
    out += "\n# edge: " + std::string(r.edge == Edge::Rising ? "rising" : "falling");
    if (tarnel) {
        out += "\n# channels: " + std::to_string(r.channels);
        out += "\n# threshold: " + std::to_string(r.threshold);
    } else {
        out += "\n# level: " + std::to_string(r.level);
        out += "\n# head: " + std::to_string(r.head);
    }
    out += "\n# reply: " + std::to_string(r.reply.received) + " of "
           + std::to_string(r.reply.expected) + " bytes";
    if (r.reply.moreFollowed)
        out += ", more followed";
    out += withB ? "\nindex,time_s,A,B\n" : "\nindex,time_s,A\n";
    const int rows = rowCount(r.board);
    const auto timebase = timebaseIndex(r.board, r.timebase);
    for (int i = 0; i < rows; ++i) {
        out += std::to_string(i);
        out += ',';
        out += number(timebase ? sampleTime(r.board, *timebase, i) : i * r.secondsPerSample);
        appendSample(out, i < int(r.a.size()) ? r.a[i] : kNoData);
        if (withB)
            appendSample(out, i < int(r.b.size()) ? r.b[i] : kNoData);
        out += '\n';
    }
    return out;
}

Record parseRecord(std::string_view text, std::optional<Board> expected)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        fail(1, "Byte-Order-Mark am Dateianfang (UTF-8 ohne BOM erwartet)");
    const Reader reader(text);
    for (std::size_t i = 0; i < reader.lineCount(); ++i)
        if (reader.line(int(i + 1)).find('\r') != std::string_view::npos)
            fail(int(i + 1), "Zeilenende CR LF oder CR (nur LF erwartet)");
    if (reader.lineCount() == 0 || reader.line(1) != kMagic)
        fail(1, inQuotes(kMagic) + " erwartet: keine Aufnahme");

    Record r;
    int n = 2;
    const std::string_view board = reader.header(n, "board");
    if (board == "tarnel")
        r.board = Board::Tarnel;
    else if (board == "borvis")
        r.board = Board::Borvis;
    else
        fail(n, "unbekanntes Board " + inQuotes(board));
    if (expected && *expected != r.board)
        fail(n, "Aufnahme von " + std::string(board) + ", nicht von "
                    + std::string(boardName(*expected)));

    const std::string_view captured = reader.header(++n, "captured");
    const auto stamp = parseTimestamp(captured);
    if (!stamp)
        fail(n, inQuotes(captured) + " ist keine UTC-Zeit (JJJJ-MM-TTThh:mm:ss.sssZ)");
    r.captured = *stamp;

    r.timebase = reader.header(++n, "timebase");
    const auto timebase = timebaseIndex(r.board, r.timebase);
    if (!timebase)
        fail(n, "unbekannte Zeitbasis " + inQuotes(r.timebase));

    const std::string_view perSample = reader.header(++n, "seconds_per_sample");
    const double wanted = secondsPerSample(r.board, *timebase);
    if (perSample != number(wanted))
        fail(n, inQuotes(perSample) + " passt nicht zur Zeitbasis " + r.timebase + " ("
                    + number(wanted) + " erwartet)");
    r.secondsPerSample = wanted;

    const std::string_view source = reader.header(++n, "trigger_source");
    if (source == "A")
        r.triggerSource = TriggerSource::A;
    else if (source == "B")
        r.triggerSource = TriggerSource::B;
    else if (source == "Ext")
        r.triggerSource = TriggerSource::Ext;
    else
        fail(n, inQuotes(source) + " ist keine Triggerquelle (A, B oder Ext)");

    const std::string_view edge = reader.header(++n, "edge");
    if (edge == "rising")
        r.edge = Edge::Rising;
    else if (edge == "falling")
        r.edge = Edge::Falling;
    else
        fail(n, inQuotes(edge) + " ist keine Flanke (rising oder falling)");

    // The first read of a reply that never came is the no-data value, hence -1.
    if (r.board == Board::Tarnel) {
        r.channels = reader.headerInt(++n, "channels", 1, 2);
        r.threshold = reader.headerInt(++n, "threshold", kNoData, 255);
    } else {
        r.channels = 2;
        r.level = reader.headerInt(++n, "level", 0, 255);
        r.head = reader.headerInt(++n, "head", kNoData, 255);
    }
    ++n;
    r.reply = parseReply(n, reader.header(n, "reply"), expectedReplyBytes(r.board, r.channels));

    const bool withB = r.channels == 2;
    const std::string_view columns = withB ? "index,time_s,A,B" : "index,time_s,A";
    ++n;
    if (n > int(reader.lineCount()))
        fail(n, "Spaltenzeile " + inQuotes(columns) + " fehlt");
    if (reader.line(n) != columns)
        fail(n, "Spaltenzeile " + inQuotes(columns) + " erwartet, " + inQuotes(reader.line(n))
                    + " gefunden");

    const int rows = rowCount(r.board);
    const std::size_t fieldCount = withB ? 4 : 3;
    r.a.reserve(rows);
    if (withB)
        r.b.reserve(rows);
    for (int index = 0; index < rows; ++index) {
        ++n;
        if (n > int(reader.lineCount()))
            fail(n, std::to_string(rows) + " Datenzeilen erwartet, nur " + std::to_string(index)
                        + " gefunden");
        const auto fields = splitFields(reader.line(n));
        if (fields.size() != fieldCount)
            fail(n, std::to_string(fieldCount) + " Felder erwartet, "
                        + std::to_string(fields.size()) + " gefunden");
        const auto readIndex = integer(fields[0]);
        if (!readIndex || *readIndex != index)
            fail(n, "Index " + std::to_string(index) + " erwartet, " + inQuotes(fields[0])
                        + " gefunden");
        double time = 0;
        const auto parsedTime =
            std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), time);
        if (fields[1].empty() || parsedTime.ec != std::errc()
            || parsedTime.ptr != fields[1].data() + fields[1].size() || !std::isfinite(time))
            fail(n, inQuotes(fields[1]) + " ist keine Zeit in Sekunden");
        r.a.push_back(parseSample(n, fields[2]));
        if (withB)
            r.b.push_back(parseSample(n, fields[3]));
    }
    if (int(reader.lineCount()) > n)
        fail(n + 1, "mehr als " + std::to_string(rows) + " Datenzeilen");
    return r;
}

void saveRecord(const std::filesystem::path &path, const Record &record)
{
    namespace fs = std::filesystem;
    const std::string text = formatRecord(record);
    const auto failure = [&](const std::string &reason) {
        return RecordError("Speichern von '" + path.string() + "' fehlgeschlagen: " + reason);
    };

    // A name no other save picks: the target's name, a random suffix and ".tmp".
    std::random_device entropy;
    const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    fs::path temporary;
    std::error_code ec;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::string suffix = "." + std::to_string(entropy() % 1'000'000) + ".tmp";
        temporary = directory / (path.filename().string() + suffix);
        if (!fs::exists(temporary, ec))
            break;
    }

    errno = 0;
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
        throw failure(systemReason(errno));
    errno = 0;
    out.write(text.data(), std::streamsize(text.size()));
    out.flush();
    const int writeError = errno;
    const bool written = bool(out);
    out.close();
    if (!written || !out) {
        fs::remove(temporary, ec);
        throw failure(systemReason(writeError != 0 ? writeError : errno));
    }
    // rename replaces an existing target on every platform (MoveFileEx on Windows).
    fs::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw failure(ec.message());
    }
}

Record loadRecord(const std::filesystem::path &path, std::optional<Board> expected)
{
    namespace fs = std::filesystem;
    const auto failure = [&](const std::string &reason) {
        return RecordError("Öffnen von '" + path.string() + "' fehlgeschlagen: " + reason);
    };
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        throw failure(ec.message());
    if (size > kMaxFileBytes)
        throw failure("Datei ist größer als 1 MiB (" + std::to_string(size) + " Bytes)");

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw failure(systemReason(errno));
    std::string text(size, '\0');
    in.read(text.data(), std::streamsize(size));
    text.resize(std::size_t(in.gcount()));
    if (in.bad())
        throw failure(systemReason(errno));
    try {
        return parseRecord(text, expected);
    } catch (const RecordError &error) {
        throw failure(error.what());
    }
}

} // namespace record
