#pragma once
// The one registry of output writers. The CLI's format flags (--format,
// --json, and the blueprint, spreadsheet and wanted-list flags) and the
// window's save commands pick writers here, by name or by file extension.
//
// Contract: every call returns a new writer the caller owns (settings are
// per writer); nullptr when no writer has that name or extension. Names are
// lower case and unique; the built-in writers are listed in
// writerregistry.cpp, which is where a new format adds its row.
// RegisterWriter adds or replaces one at run time (tests, plug-ins).
#include "output/mosaicwriter.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace tegulor {

using WriterFactory = std::function<std::unique_ptr<MosaicWriter>()>;

std::unique_ptr<MosaicWriter> CreateWriter(const QString &name);
// "png", ".PNG", "jpeg", ...: the writer whose default extension (or, for
// JPEG, its long form) matches.
std::unique_ptr<MosaicWriter> CreateWriterForExtension(const QString &extension);
// Every registered name, in registration order.
QStringList WriterNames();
void RegisterWriter(const QString &name, WriterFactory factory);

} // namespace tegulor
