// The windows' German words for what the record reader and the file writers report, as
// the error box shows them:
//
//   "Öffnen von '/home/u/rec.csv' fehlgeschlagen: Zeile 17: '300' ist kein Abtastwert (0 bis 255)"
//   "Speichern von '/home/u/rec.csv' fehlgeschlagen: Not a directory"
//
// Quoted text from a file is escaped and cut after 60 characters; the system's reasons
// stay in the system's words.
#pragma once

#include "files/FileError.h"
#include "record/RecordError.h"

#include <QString>

namespace ui {

// "Zeile 17: '300' ist kein Abtastwert (0 bis 255)", or the file's problem without a line.
QString recordProblemText(const record::RecordError &error);
// recordProblemText after "Öffnen von '<path>' fehlgeschlagen: ".
QString openErrorText(const record::RecordError &error);
// "Speichern von '<path>' fehlgeschlagen: <reason>".
QString saveErrorText(const files::FileError &error);

} // namespace ui
