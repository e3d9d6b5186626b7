#pragma once
// What the two table commands (table info, table sort) share; defined in
// cmd_table_info.cpp.
#include "cli/headlesssession.h"

#include <cstdio>

namespace tegulor::cli {

// Prints the messages recorded since `from` (and the questions since
// `questionsFrom`) as the program would show them, one per item, indented.
void PrintTableMessages(std::FILE *out, const RecordingDialogs &dialogs, size_t from, int questionsFrom);

// Loads `file` into the session's state the way "Open table" does. Returns
// false when the file is missing or fails the check (the problems are then
// printed on stderr); `complete` says whether it was read completely.
bool OpenTableForCommand(const char *command, HeadlessSession &session, const QString &file, bool *complete);

} // namespace tegulor::cli
