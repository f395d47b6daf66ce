// A Tarnel capture as a record and a record's settings as the core's, so that the window,
// the command line and everything that runs a board through its descriptor build and
// apply records the same way.
//
//   toRecord(settings, werte, threshold, reply, captured)   the capture -> Record
//   settingsOf(scopeSettings) / settingsOf(record)          the core's settings they name
//   copySamples(record, werte)                              the file's samples into WerteA
//                                                           (and WerteB when 2 channels)
//   captureRecord(line, scopeSettings, captured)            one capture as a record: the
//                                                           descriptor's capture
#pragma once

#include "board/ScopeSettings.h"
#include "record/Record.h"
#include "tarnel/core/Capture.h"

namespace tarnel {

record::Record toRecord(const CaptureSettings &settings, const Record &werte, std::int32_t threshold,
                        const framing::ReplyVerdict &reply, record::Timestamp captured);
CaptureSettings settingsOf(const board::ScopeSettings &settings);
CaptureSettings settingsOf(const record::Record &record);
void copySamples(const record::Record &record, Record &werte);
record::Record captureRecord(framing::FramedLine &line, const board::ScopeSettings &settings,
                             record::Timestamp captured);

} // namespace tarnel
