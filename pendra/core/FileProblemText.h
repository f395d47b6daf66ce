// Why a file could not be written, in the panel's words, without the path: the system's
// reason ("No space left on device"), or what is wrong with the file.
#pragma once

#include "files/FileError.h"

#include <string>

namespace pendra {

std::string fileProblemText(const files::FileError &error);

} // namespace pendra
