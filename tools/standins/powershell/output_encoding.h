// The encoding in which Windows PowerShell writes to a redirected standard output:
// [Console]::OutputEncoding, which is the console's code page (the OEM code page of the
// system's locale: 437, 850, 866, 932, ...) unless the script set another.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "standin_status.h"

namespace gloamrift::standin {

// CP_UTF8 when the script set UTF-8 output; otherwise the code page that
// GLOAMRIFT_PS_STANDIN_CODEPAGE names (a test's choice of locale), or GetOEMCP(). Fails
// for a code page the system does not have.
Result<UINT> output_code_page(bool utf8_set);

// `utf8` in `code_page`; a character that the code page lacks becomes its best fit or "?",
// as .NET's code page encodings write it.
std::string encode_output(std::string_view utf8, UINT code_page);

}  // namespace gloamrift::standin
