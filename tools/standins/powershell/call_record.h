// What the stand-in was asked to do, for the tests that check how the installer starts
// PowerShell.
#pragma once

#include <string>
#include <vector>

namespace gloamrift::standin {

// When GLOAMRIFT_PS_STANDIN_CALLS names a file, appends one line of JSON to it:
// {"program": the file this process was started from, "folder": its working folder,
// "arguments": the arguments after the program name}. A record that cannot be written is
// dropped: the test that reads it then finds the call missing.
void record_call(const std::vector<std::string>& arguments);

}  // namespace gloamrift::standin
