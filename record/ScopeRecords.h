// Conversions between the scopes' cores and a Record, so that the windows and the
// command-line program build and apply records the same way. Header-only use of the cores:
// nothing here talks to a line.
//
//   toRecord(settings, werte, threshold, reply, captured)   tarnel capture -> Record
//   toRecord(settings, werte, level, result, captured)      borvis capture -> Record
//   tarnelSettings(record) / borvisSettings(record)         the settings the file names
//   tarnelSettings(timebase, source, edge, channels)        the same from the settings alone
//   timebaseIndex(record)                                   which timebase button to click
//   copySamples(record, werte)                              the file's samples into the core's
//                                                           arrays (tarnel: B only when 2 ch)
#pragma once

#include "Record.h"

#include "borvis/core/Capture.h"
#include "tarnel/core/Capture.h"

namespace record {

Record toRecord(const tarnel::CaptureSettings &settings, const tarnel::Record &werte,
                std::int32_t threshold, const Reply &reply, Timestamp captured);
Record toRecord(const borvis::CaptureSettings &settings, const borvis::Record &werte,
                std::int32_t level, const borvis::AufnahmeResult &result, Timestamp captured);

// Index into the board's timebase table; the reader accepts only known captions.
int timebaseIndex(const Record &record);

tarnel::CaptureSettings tarnelSettings(const Record &record);
borvis::CaptureSettings borvisSettings(const Record &record);
// The same from the settings alone, as a command line names them.
tarnel::CaptureSettings tarnelSettings(int timebase, TriggerSource source, Edge edge, int channels);
borvis::CaptureSettings borvisSettings(int timebase, TriggerSource source, Edge edge);

void copySamples(const Record &record, tarnel::Record &werte);
void copySamples(const Record &record, borvis::Record &werte);

} // namespace record
