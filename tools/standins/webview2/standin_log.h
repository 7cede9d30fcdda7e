// The stand-in's record of what it was asked to do, for tests: one JSON object per line.
//
// Written to the file named by GLOAMRIFT_WV2_STANDIN_LOG (a Windows path), or else to
// "standin-log.jsonl" next to this library. Every record has an "event" key:
//   "create_environment": runtime_type, user_data_folder, browser_arguments, language,
//                         target_compatible_browser_version, forced_failure
//   "chromium":           command (the Unix argument vector), profile, error (on failure)
//   "page":               error (Chromium refused to open the controller's page)
//   "controller":         result (HRESULT as a number)
//   "console":            level, text (the page's console output and uncaught exceptions)
//   "web_message":        json (every message the page posted to the host)
//   "setting":            name, value (each settings switch the host put)
//   "controller_call":    method ("MoveFocus" with reason, "NotifyParentWindowPositionChanged")
//   "execute_script":     script (the host's script, as it was given), at
//   "capture_preview":    at (when the host asked), written (bytes written through the host's
//                         stream), result (HRESULT)
// "at" is a time in milliseconds since 1970 (UTC), for tests that time the host's calls.
#pragma once

#include "devtools_client.h"

namespace gloamrift::standin {

void log_record(const Json& record);

// Now, for a record's "at".
long long log_time_ms();

}  // namespace gloamrift::standin
