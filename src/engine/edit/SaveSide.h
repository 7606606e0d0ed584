// Writing one side of a text comparison out: the merged file.
#pragma once

#include "rare/FileStamp.h"
#include "rare/String.h"
#include "src/engine/text/TextComparisonJob.h"

namespace lmx {

// Writes the lines that `side` shows, in row order, to path, and answers
// Done, or SaveFailed after a warning ("could not open '%s'" or "write error
// saving '%s' (%s)").  Every line is written as it is in its file, line end
// included; an inserted empty line has the line end it was made with; a line
// without a line end (the last line of a file without a final line feed)
// gets a line feed only when a later row shows a line of the side, so the
// saved file ends as the side's last line does.  The file is
// replaced atomically (see rare/AtomicFile.h): a failed save leaves the old
// file as it was.
//
// On a failure `error` (when given) holds the system's text for it, for the
// message the window shows.  On success `stamp` (when given) holds the
// stamp of the file now at path: the window keeps it as the side's stamp in
// place of the loaded one, so that its next save asks only when someone else
// changed the file since (rare::FileChangedSince).
ResultCode SaveSide(const TextComparisonJob &job, int side, const rare::String &path,
                    std::string *error = nullptr, rare::FileStamp *stamp = nullptr);

} // namespace lmx
