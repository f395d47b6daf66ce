// The measurements of a record by column name and as its CSV row, and its spectrum table.
#include "analysis/CsvNumber.h"
#include "analysis/FrequencyTable.h"
#include "analysis/MeasureColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <sstream>

namespace {

using namespace analysis;
using namespace std::chrono;

const record::Timestamp kCaptured = sys_days(year(2026) / 12 / 16) + 14h + 55min + 2s + 123ms;

record::Record sineRecord(int periodSamples, double secondsPerSample)
{
    record::Record r;
    r.captured = kCaptured;
    r.secondsPerSample = secondsPerSample;
    for (int i = 0; i < 2050; ++i)
        r.a.push_back(int(std::lround(128 + 100 * std::sin(2 * std::numbers::pi * i / periodSamples))));
    return r;
}

TEST(MeasureRowsTest, RowsHoldTheMeasurementsOfEachChannel)
{
    // The first columns keep their places; the later ones follow all of them.
    EXPECT_EQ(measureHeader(false), "time,a_min,a_max,a_pp,a_mean,a_period_s,a_frequency_hz,"
                                    "a_rms,a_duty_percent,a_rise_s,a_fall_s,a_fundamental_hz");
    EXPECT_EQ(measureHeader(true), "time,a_min,a_max,a_pp,a_mean,a_period_s,a_frequency_hz,"
                                   "b_min,b_max,b_pp,b_mean,b_period_s,b_frequency_hz,"
                                   "a_rms,a_duty_percent,a_rise_s,a_fall_s,a_fundamental_hz,"
                                   "b_rms,b_duty_percent,b_rise_s,b_fall_s,b_fundamental_hz");

    // A sine of 125 samples at 1 us: 8 kHz. Channel B missing, then all no-data, then flat.
    record::Record r = sineRecord(125, 1e-6);
    const auto fields = [](const std::string &row) {
        std::vector<std::string> out;
        std::stringstream in(row);
        for (std::string field; std::getline(in, field, ',');)
            out.push_back(field);
        if (!row.empty() && row.back() == ',')
            out.push_back("");
        return out;
    };
    // Field indexes: A's first six 1..6, B's 7..12, A's later five 13..17, B's 18..22.
    std::vector<std::string> row = fields(measureRow(r, true));
    ASSERT_EQ(row.size(), 23u);
    EXPECT_EQ(row[0], "2026-12-16T14:55:02.123Z");
    EXPECT_EQ(row[1], "28");
    EXPECT_EQ(row[2], "228");
    EXPECT_EQ(row[3], "200");
    EXPECT_NEAR(std::stod(row[5]), 125e-6, 1e-7);
    EXPECT_NEAR(std::stod(row[6]), 8000, 10);
    EXPECT_NEAR(std::stod(row[13]), 100 / std::sqrt(2.0), 0.5);
    EXPECT_NEAR(std::stod(row[14]), 50, 1);
    // 10 % to 90 % of a sine: asin(0.8)/π of its period.
    EXPECT_NEAR(std::stod(row[15]), std::asin(0.8) / std::numbers::pi * 125e-6, 1e-6);
    EXPECT_NEAR(std::stod(row[16]), std::asin(0.8) / std::numbers::pi * 125e-6, 1e-6);
    EXPECT_NEAR(std::stod(row[17]), 8000, 0.1 / 2050e-6);
    for (int i : {7, 8, 9, 10, 11, 12, 18, 19, 20, 21, 22})
        EXPECT_EQ(row[i], "") << "B field " << i;

    r.b.assign(2050, record::kNoData);
    row = fields(measureRow(r, true));
    ASSERT_EQ(row.size(), 23u);
    EXPECT_EQ(row[7], "");
    EXPECT_EQ(row[18], "");

    r.b.assign(2050, 77);
    row = fields(measureRow(r, true));
    ASSERT_EQ(row.size(), 23u);
    EXPECT_EQ(row[7], "77");
    EXPECT_EQ(row[9], "0");
    EXPECT_EQ(row[10], "77");
    EXPECT_EQ(row[11], "") << "a constant has no period";
    EXPECT_EQ(row[12], "");
    EXPECT_EQ(row[18], "0") << "nor any variation";
    for (int i : {19, 20, 21, 22})
        EXPECT_EQ(row[i], "") << "B field " << i;

    EXPECT_EQ(fields(measureRow(r, false)).size(), 12u);

    // The columns by name are the row's fields after the time, in the header's order.
    const std::vector<Column> columns = measureColumns(r, true);
    const std::vector<std::string> names = fields(measureHeader(true));
    ASSERT_EQ(columns.size() + 1, names.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].name, names[i + 1]);
        EXPECT_EQ(csvNumber(columns[i].value), row[i + 1]) << columns[i].name;
    }
}

TEST(SpectrumRowsTest, OneRowPerFrequencyOfEitherChannel)
{
    // A sine of 125 samples at 1 us on A alone: the header has no B, 1026 bins of 1e6/2050 Hz.
    record::Record r = sineRecord(125, 1e-6);
    std::vector<std::string> rows = spectrumRows(spectrum(r, measure::WindowFunction::Hann));
    ASSERT_EQ(rows.size(), 1027u);
    EXPECT_EQ(rows[0], "frequency_hz,A_dbfs");
    EXPECT_EQ(rows[1].substr(0, 2), "0,");
    const std::string bin1 = rows[2].substr(0, rows[2].find(','));
    EXPECT_EQ(bin1, "487.804878049");
    // 8 kHz lies at bin 16.4; a sine of amplitude 100 reads -2.1 dBFS, a little less in
    // the bin beside it.
    const auto level = [&](std::size_t row) { return std::stod(rows[row].substr(rows[row].find(',') + 1)); };
    EXPECT_GT(level(1 + 16), -6);
    EXPECT_LT(level(1 + 10), -30);
    const std::string level16 = rows[17].substr(rows[17].find(',') + 1);
    EXPECT_EQ(level16.size() - level16.find('.'), 4u) << "three decimals: " << rows[17];

    // B cut short at sample 1000: its bins lie 1000 Hz apart, A's 1e6/2050 Hz. Every
    // frequency of either has a row, in order, 26 of them shared (k/2050 = j/1000).
    r.b = r.a;
    std::fill(r.b.begin() + 1000, r.b.end(), record::kNoData);
    const Spectrum cutB = spectrum(r, measure::WindowFunction::Rect);
    EXPECT_EQ(cutB.withoutSpectrum, "");
    rows = spectrumRows(cutB);
    EXPECT_EQ(rows[0], "frequency_hz,A_dbfs,B_dbfs");
    ASSERT_EQ(rows.size(), 1u + 1026 + 501 - 26);
    double previous = -1;
    int onlyA = 0, onlyB = 0, both = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string &row = rows[i];
        const std::size_t first = row.find(','), second = row.find(',', first + 1);
        ASSERT_NE(second, std::string::npos) << row;
        const double hertz = std::stod(row.substr(0, first));
        EXPECT_GT(hertz, previous) << row;
        previous = hertz;
        const bool a = second > first + 1, b = second + 1 < row.size();
        onlyA += a && !b;
        onlyB += b && !a;
        both += a && b;
    }
    EXPECT_EQ(both, 26);
    EXPECT_EQ(onlyA, 1000);
    EXPECT_EQ(onlyB, 475);

    // Seven samples with data are too few for a spectrum, eight are enough.
    std::fill(r.b.begin() + 7, r.b.end(), record::kNoData);
    const Spectrum sevenInB = spectrum(r, measure::WindowFunction::Hann);
    EXPECT_EQ(sevenInB.withoutSpectrum, "B");
    EXPECT_EQ(spectrumRows(sevenInB).size(), 1027u);
    EXPECT_EQ(spectrumRows(sevenInB)[17].back(), ',') << "B's field stays empty: " << spectrumRows(sevenInB)[17];
    EXPECT_FALSE(sevenInB.bDbfs[16]);
    std::fill(r.a.begin() + 8, r.a.end(), record::kNoData);
    const Spectrum eightInA = spectrum(r, measure::WindowFunction::Hann);
    EXPECT_EQ(eightInA.withoutSpectrum, "B");
    EXPECT_EQ(spectrumRows(eightInA).size(), 1u + 5);
    r.a[7] = record::kNoData;
    EXPECT_EQ(spectrum(r, measure::WindowFunction::Hann).withoutSpectrum, "AB");
}

} // namespace
