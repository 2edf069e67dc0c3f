#pragma once
// The update's handling of a reply that is SatNOGS DB's transmitters or satellites: the same
// rules as for element files (never an HTML page, an empty or cut-short reply, or far fewer
// records than before in place of a good file; atomic replacement), counted in records.

#include "ElementDownload.h"
#include "ElementUpdate.h"

// Checks the reply against the source's file in `folder` and puts it in place when it may
// replace it: `outcome` says what became of it.
void TakeSatnogsReply(const DownloadReply& reply, const QString& folder, SourceOutcome& outcome);
