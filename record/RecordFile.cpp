// Writer and strict reader of the record file (format in RecordFile.h).
#include "record/RecordFile.h"

#include "files/FileError.h"
#include "record/Timebases.h"
#include "text/Decimal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace record {
namespace {

constexpr std::string_view kMagic = "# boardhost record";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// How far a number read may lie from the one the writer computes, relative to it: a time
// computed another way (index * seconds_per_sample in a script, a running sum) is off by a
// few units in the last place, while a time of another sample or timebase is off by far
// more than this.
constexpr double kRelativeTolerance = 1e-9;

bool closeTo(double value, double wanted)
{
    return std::abs(value - wanted) <= kRelativeTolerance * std::abs(wanted);
}

// Serves the writer and the reader alike: the reader formats the value it expects and compares
// texts, so both must go through this function.
std::string number(double value)
{
    // Without a precision to_chars gives the shortest text that reads back exactly.
    char text[32];
    // The shortest form of a double needs at most 24 characters, so the buffer suffices. to_chars
    // writes no terminating zero; result.ptr marks the end.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

using board::HeaderKey;

// A setting of the header: its key, the record's field and the values the reader accepts.
struct HeaderField {
    std::string_view name;
    // A pointer to the member lets formatRecord() read and parseRecord() set the field through the
    // same table.
    std::int32_t Record::*value;
    // Both bounds are allowed values. The reader checks them; the writer writes the field as it
    // is.
    std::int32_t low, high;
};

HeaderField headerField(HeaderKey key)
{
    // The first read of a reply that never came is the no-data value, hence -1.
    switch (key) {
    case HeaderKey::Channels: return {"channels", &Record::channels, 1, 2};
    case HeaderKey::Threshold: return {"threshold", &Record::threshold, kNoData, 255};
    case HeaderKey::Level: return {"level", &Record::level, 0, 255};
    case HeaderKey::Head: return {"head", &Record::head, kNoData, 255};
    }
    // Reached by a key without a case above, so a new HeaderKey needs a case before a board may
    // carry it.
    throw std::logic_error("unknown header key");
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
    // The comma is written even when no value follows, which keeps the field count fixed: row 0 at
    // time 0 without any byte is "0,0,," and still has four fields.
    out += ',';
    // A value outside a byte's range, kNoData among them, becomes an empty field, which
    // parseSample() reads as kNoData.
    if (value >= 0 && value <= 255)
        out += std::to_string(value);
}

// ---- reading ---------------------------------------------------------------------------

// A problem at a line, with the offending text when there is one.
[[noreturn]] void fail(Problem problem, int line, std::string_view found = {},
                       const std::function<void(RecordError &)> &details = {})
{
    // The checks below report through here and rely on it not returning: they use the checked
    // value right after the call.
    RecordError error(problem, line);
    // A copy is needed, since `found` usually points into the file's text, which is gone by the
    // time a caller of loadRecord() catches the error.
    error.found = RecordError::excerpt(found);
    if (details)
        details(error);
    throw error;
}

// Splits the text into lines at LF or CR LF; a last line without LF is kept, a final LF
// ends none. Refuses a line longer than any record holds and a CR anywhere else, before
// anything is looked at more closely.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (end < text.size() && line.ends_with('\r'))
            line.remove_suffix(1);
        const int number = int(lines.size() + 1);
        if (line.size() > kMaxLineBytes)
            fail(Problem::LineTooLong, number, {}, [&](RecordError &e) {
                e.number = (long long)line.size();
                e.limit = (long long)kMaxLineBytes;
            });
        if (line.find('\r') != std::string_view::npos)
            fail(Problem::CarriageReturn, number);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> splitFields(std::string_view line)
{
    // There is always one field more than commas: "7,," gives "7" and two empty fields, and an
    // empty line gives one empty field.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(',', start);
        // Without another comma npos is passed on as the length, which takes the rest of the line.
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

class Reader {
public:
    // Splitting happens here, so a line too long or with a CR is reported before the first line is
    // even compared.
    explicit Reader(std::string_view text) : m_lines(splitLines(text)) {}

    std::size_t lineCount() const { return m_lines.size(); }
    // `number` must lie between 1 and lineCount(); callers check the count first.
    std::string_view line(int number) const { return m_lines[number - 1]; }

    // The value of header line `number`, which must be "# key: value".
    std::string_view header(int number, std::string_view key) const
    {
        const std::string prefix = "# " + std::string(key) + ": ";
        // A text that ends too early is a missing header, while a line with another start is a
        // wrong one. The line number then lies one past the last line.
        if (number > int(m_lines.size()))
            fail(Problem::MissingHeader, number, {}, [&](RecordError &e) { e.expected = prefix; });
        const std::string_view text = line(number);
        if (text.substr(0, prefix.size()) != prefix)
            fail(Problem::WrongHeader, number, text, [&](RecordError &e) { e.expected = prefix; });
        // May be empty, as in "# timebase: "; judging the value is left to the caller.
        return text.substr(prefix.size());
    }

    // A whole number in any spelling ("2", "2.0", "+2") from `low` to `high`.
    int headerInt(int number, std::string_view key, int low, int high) const
    {
        const std::string_view value = header(number, key);
        const auto parsed = text::parseWholeNumber(value);
        if (!parsed || *parsed < low || *parsed > high)
            fail(Problem::BadHeaderNumber, number, value, [&](RecordError &e) {
                e.subject = key;
                e.number = low;
                e.limit = high;
            });
        return *parsed;
    }

private:
    std::vector<std::string_view> m_lines;
};

// Whether `text` has the shape of `shape`, where 'd' stands for a digit.
bool shaped(std::string_view text, std::string_view shape)
{
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i])
            return false;
    }
    return true;
}

std::optional<Timestamp> parseTimestamp(std::string_view text)
{
    // YYYY-MM-DDThh:mm:ss.sssZ as the writer writes it, or an instant as other tools write
    // it: a space for the T, no fraction or one of 1 to 9 digits (kept to the millisecond),
    // Z or an offset from UTC (+01:00).
    using namespace std::chrono;
    const auto digits = [](std::string_view part) {
        return *text::parseDecimal(part, text::LeadingZeros::Allowed);
    };
    if (text.size() < 19 || !shaped(text.substr(0, 10), "dddd-dd-dd") || (text[10] != 'T' && text[10] != ' ')
        || !shaped(text.substr(11, 8), "dd:dd:dd"))
        return std::nullopt;
    const year_month_day date{year(digits(text.substr(0, 4))), month(unsigned(digits(text.substr(5, 2)))),
                              day(unsigned(digits(text.substr(8, 2))))};
    const int h = digits(text.substr(11, 2)), m = digits(text.substr(14, 2)), s = digits(text.substr(17, 2));
    if (!date.ok() || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    Timestamp stamp = Timestamp(sys_days(date)) + hours(h) + minutes(m) + seconds(s);

    std::string_view rest = text.substr(19);
    if (rest.starts_with('.')) {
        const std::size_t count = std::min(rest.find_first_not_of("0123456789", 1), rest.size()) - 1;
        if (count == 0 || count > 9)
            return std::nullopt;
        const std::string milli = (std::string(rest.substr(1, std::min<std::size_t>(count, 3))) + "00").substr(0, 3);
        stamp += milliseconds(digits(milli));
        rest.remove_prefix(1 + count);
    }
    if (rest == "Z")
        return stamp;
    if (!shaped(rest, "+dd:dd") && !shaped(rest, "-dd:dd"))
        return std::nullopt;
    const int offsetHours = digits(rest.substr(1, 2)), offsetMinutes = digits(rest.substr(4, 2));
    if (offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    const minutes offset = hours(offsetHours) + minutes(offsetMinutes);
    return rest[0] == '+' ? stamp - offset : stamp + offset;
}

Reply parseReply(int number, std::string_view text, int expected)
{
    // "R of E bytes" or "R of E bytes, more followed".
    Reply reply;
    std::string_view rest = text;
    constexpr std::string_view more = ", more followed";
    if (rest.ends_with(more)) {
        reply.moreFollowed = true;
        rest.remove_suffix(more.size());
    }
    const std::size_t of = rest.find(" of ");
    constexpr std::string_view bytes = " bytes";
    const bool counted = of != std::string_view::npos && rest.size() > bytes.size() + of + 4
                        && rest.ends_with(bytes);
    const auto received = counted ? text::parseWholeNumber(rest.substr(0, of)) : std::nullopt;
    const auto total = counted ? text::parseWholeNumber(rest.substr(of + 4, rest.size() - bytes.size() - of - 4))
                              : std::nullopt;
    if (!received || !total || *received < 0)
        fail(Problem::BadReply, number, text);
    if (*total != expected)
        fail(Problem::WrongReplyLength, number, {}, [&](RecordError &e) {
            e.number = *total;
            e.limit = expected;
        });
    if (*received > *total)
        fail(Problem::ReceivedOutOfRange, number, text, [&](RecordError &e) { e.limit = *total; });
    if (reply.moreFollowed && *received != *total)
        fail(Problem::MoreFollowedButShort, number, text);
    reply.received = *received;
    reply.expected = *total;
    return reply;
}

// A sample: empty for no byte, else a whole number 0..255 in any spelling ("128", "128.0").
std::int32_t parseSample(int number, std::string_view field)
{
    if (field.empty())
        return kNoData;
    const auto value = text::parseWholeNumber(field);
    if (!value || *value < 0 || *value > 255)
        fail(Problem::BadSample, number, field);
    return std::int32_t(*value);
}

} // namespace

std::vector<std::pair<std::string, std::string>> headerFields(const Record &r)
{
    std::vector<std::pair<std::string, std::string>> fields{
        {"board", std::string(r.board->name)},
        {"captured", formatTimestamp(r.captured)},
        {"timebase", r.timebase},
        {"seconds_per_sample", number(r.secondsPerSample)},
        {"trigger_source", std::string(sourceName(r.triggerSource))},
        {"edge", r.edge == Edge::Rising ? "rising" : "falling"}};
    for (const HeaderKey key : r.board->headerKeys)
        fields.emplace_back(headerField(key).name, std::to_string(r.*headerField(key).value));
    fields.emplace_back("reply", framing::describe(r.reply));
    return fields;
}

std::string formatRecord(const Record &r)
{
    const board::ScopeBoard &scope = *r.board;
    const bool withB = !scope.carries(HeaderKey::Channels) || r.channels == 2;
    const int rows = scope.samplesPerChannel;
    std::string out;
    out.reserve(std::size_t(rows) * 24 + 512);
    out += kMagic;
    for (const auto &[key, value] : headerFields(r))
        out += "\n# " + key + ": " + value;
    out += withB ? "\nindex,time_s,A,B\n" : "\nindex,time_s,A\n";
    const auto timebase = timebaseIndex(scope, r.timebase);
    for (int i = 0; i < rows; ++i) {
        out += std::to_string(i);
        out += ',';
        out += number(timebase ? sampleTime(scope, *timebase, i) : i * r.secondsPerSample);
        appendSample(out, i < int(r.a.size()) ? r.a[i] : kNoData);
        if (withB)
            appendSample(out, i < int(r.b.size()) ? r.b[i] : kNoData);
        out += '\n';
    }
    return out;
}

Record parseRecord(std::string_view text, KnownBoards known, const board::ScopeBoard *expected)
{
    // Spreadsheets start UTF-8 text with a byte-order mark; UTF-16 (FF FE or FE FF) is no
    // record, and is named for what it is rather than as a first line that is no record.
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    else if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
        fail(Problem::ByteOrderMark, 1);
    const Reader reader(text);
    if (reader.lineCount() == 0 || reader.line(1) != kMagic)
        fail(Problem::NotARecord, 1, reader.lineCount() == 0 ? std::string_view() : reader.line(1),
             [](RecordError &e) { e.expected = kMagic; });

    Record r;
    int n = 2;
    const std::string_view named = reader.header(n, "board");
    r.board = findBoard(known, named);
    if (!r.board)
        fail(Problem::UnknownBoard, n, named);
    if (expected && expected != r.board)
        fail(Problem::OtherBoard, n, named, [&](RecordError &e) {
            e.expected = expected->name;
            e.subject = named;
        });
    const board::ScopeBoard &scope = *r.board;

    const std::string_view captured = reader.header(++n, "captured");
    const auto stamp = parseTimestamp(captured);
    if (!stamp)
        fail(Problem::BadTimestamp, n, captured);
    r.captured = *stamp;

    r.timebase = reader.header(++n, "timebase");
    const auto timebase = timebaseIndex(scope, r.timebase);
    if (!timebase)
        fail(Problem::UnknownTimebase, n, r.timebase);

    const std::string_view perSample = reader.header(++n, "seconds_per_sample");
    const double wanted = secondsPerSample(scope, *timebase);
    const auto perSampleValue = text::parseNumber(perSample);
    if (!perSampleValue || !closeTo(*perSampleValue, wanted))
        fail(Problem::WrongSecondsPerSample, n, perSample, [&](RecordError &e) {
            e.expected = number(wanted);
            e.subject = r.timebase;
        });
    r.secondsPerSample = wanted;

    const std::string_view source = reader.header(++n, "trigger_source");
    if (source == "A")
        r.triggerSource = TriggerSource::A;
    else if (source == "B")
        r.triggerSource = TriggerSource::B;
    else if (source == "Ext")
        r.triggerSource = TriggerSource::Ext;
    else
        fail(Problem::BadTriggerSource, n, source);

    const std::string_view edge = reader.header(++n, "edge");
    if (edge == "rising")
        r.edge = Edge::Rising;
    else if (edge == "falling")
        r.edge = Edge::Falling;
    else
        fail(Problem::BadEdge, n, edge);

    r.channels = scope.channels;
    for (const HeaderKey key : scope.headerKeys) {
        const HeaderField field = headerField(key);
        r.*field.value = reader.headerInt(++n, field.name, field.low, field.high);
    }
    const int replyLine = ++n;
    r.reply = parseReply(n, reader.header(n, "reply"), scope.replyBytes(r.channels));

    const bool withB = r.channels == 2;
    const std::string_view columns = withB ? "index,time_s,A,B" : "index,time_s,A";
    ++n;
    if (n > int(reader.lineCount()))
        fail(Problem::MissingColumnRow, n, {}, [&](RecordError &e) { e.expected = columns; });
    if (reader.line(n) != columns)
        fail(Problem::WrongColumnRow, n, reader.line(n), [&](RecordError &e) { e.expected = columns; });

    const int rows = scope.samplesPerChannel;
    const std::size_t fieldCount = withB ? 4 : 3;
    r.a.reserve(rows);
    if (withB)
        r.b.reserve(rows);
    for (int index = 0; index < rows; ++index) {
        ++n;
        if (n > int(reader.lineCount()))
            fail(Problem::TooFewRows, n, {}, [&](RecordError &e) {
                e.number = index;
                e.limit = rows;
            });
        const auto fields = splitFields(reader.line(n));
        if (fields.size() != fieldCount)
            fail(Problem::WrongFieldCount, n, {}, [&](RecordError &e) {
                e.number = (long long)fields.size();
                e.limit = (long long)fieldCount;
            });
        // Index and time by value, in any spelling: a time that is not the index times the
        // time per sample is no record of this timebase.
        if (text::parseWholeNumber(fields[0]) != index)
            fail(Problem::WrongIndex, n, fields[0], [&](RecordError &e) { e.number = index; });
        const double time = sampleTime(scope, *timebase, index);
        const auto timeValue = text::parseNumber(fields[1]);
        if (!timeValue || !closeTo(*timeValue, time))
            fail(Problem::WrongTime, n, fields[1], [&](RecordError &e) {
                e.expected = number(time);
                e.number = index;
            });
        r.a.push_back(parseSample(n, fields[2]));
        if (withB)
            r.b.push_back(parseSample(n, fields[3]));
    }
    if (int(reader.lineCount()) > n)
        fail(Problem::TooManyRows, n + 1, {}, [&](RecordError &e) { e.limit = rows; });

    // Each value in the file is a read that gave a byte: the first read (threshold or head)
    // and the samples together are as many as the reply line says came. (A reply that
    // stalled beyond the read time-out and went on leaves gaps anywhere, so where the
    // values lie is the reply's own.)
    const auto present = [](const std::vector<std::int32_t> &samples) {
        return std::count_if(samples.begin(), samples.end(), [](std::int32_t v) { return v != kNoData; });
    };
    const std::int32_t first = r.*headerField(scope.firstRead).value;
    const long long values = (first != kNoData) + present(r.a) + present(r.b);
    if (values != r.reply.received)
        fail(Problem::SamplesDisagreeWithReply, replyLine, {}, [&](RecordError &e) {
            e.number = values;
            e.limit = r.reply.received;
        });
    return r;
}

void saveRecord(const std::filesystem::path &path, const Record &record, files::FifoOpen fifo)
{
    // The whole text is made before the call, so a failure while formatting leaves the file at
    // `path` untouched.
    files::writeFileAtomically(path, formatRecord(record), fifo);
}

Record loadRecord(const std::filesystem::path &path, KnownBoards known, const board::ScopeBoard *expected)
{
    namespace fs = std::filesystem;
    const auto failure = [&](Problem problem, std::error_code reason) {
        RecordError error(problem);
        error.path = path;
        error.reason = reason;
        return error;
    };
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        throw failure(Problem::CannotOpen, ec);
    if (size > kMaxFileBytes) {
        RecordError error = failure(Problem::TooLarge, {});
        error.number = (long long)size;
        error.limit = (long long)kMaxFileBytes;
        throw error;
    }

    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw failure(Problem::CannotOpen, files::lastError());
    std::string text(size, '\0');
    in.read(text.data(), std::streamsize(size));
    text.resize(std::size_t(in.gcount()));
    if (in.bad())
        throw failure(Problem::CannotOpen, files::lastError());
    try {
        return parseRecord(text, known, expected);
    } catch (RecordError &error) {
        error.path = path;
        throw;
    }
}

Record readRecord(std::istream &in, KnownBoards known, const board::ScopeBoard *expected)
{
    std::string text(kMaxFileBytes + 1, '\0');
    errno = 0;
    in.read(text.data(), std::streamsize(text.size()));
    if (in.bad()) {
        RecordError error(Problem::CannotOpen);
        error.reason = files::lastError();
        throw error;
    }
    text.resize(std::size_t(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        RecordError error(Problem::StreamTooLarge);
        error.limit = (long long)kMaxFileBytes;
        throw error;
    }
    return parseRecord(text, known, expected);
}

} // namespace record
